#include "app/NoDisplay.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/core/Escaped.h"

namespace slicefall {

namespace {

// How long the bot plays when nothing else was asked.
constexpr double kNoDisplaySeconds = 20.0;

// In the build tree rather than the source tree or the player's data folder: the player's save
// is never touched by the bot.
std::filesystem::path Folder() {
    return std::filesystem::path(SLICEFALL_BUILD_DIR) / "no-display";
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Paths under the current folder as typed from there, others in full; escaped.
std::string Shown(const std::string& path) {
    if (path == ":memory:") {
        return path;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    const std::filesystem::path relative =
        absolute.lexically_relative(std::filesystem::current_path());
    return Escaped(relative.empty() || *relative.begin() == ".." ? absolute.string()
                                                                 : relative.string());
}

}  // namespace

bool NoDisplay::DisplayExpected() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER");
}

void NoDisplay::TryOnlyTheNamedDisplay() {
    if (IsSet("SDL_VIDEODRIVER") || IsSet("DISPLAY") == IsSet("WAYLAND_DISPLAY")) {
        return;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, IsSet("DISPLAY") ? "x11" : "wayland");
}

void NoDisplay::PlayInstead(DesktopOptions& options, bool saveGiven) {
    options.noDisplay = true;
    options.headless = true;
    if (options.FrameLimit() == 0) {
        options.seconds = kNoDisplaySeconds;
    }
    // A replayed input script plays by itself.
    if (options.inputPath.empty()) {
        options.autoplay = true;
    }
    if (!saveGiven) {
        options.savePath = (Folder() / "save.db").string();
    }
    if (options.screenshotPath.empty()) {
        options.screenshotPath = (Folder() / "slicefall-screenshot.png").string();
    }
    if (options.summaryPath.empty()) {
        options.summaryPath = (Folder() / "summary.json").string();
    }
    std::error_code ignored;
    std::filesystem::create_directories(Folder(), ignored);
}

void NoDisplay::Report(const DesktopOptions& options, const std::string& reason) {
    std::cout << "slicefall: " << reason << ", so "
              << (options.autoplay ? "the bot played " : "played ")
              << static_cast<double>(options.FrameLimit()) * DesktopOptions::HEADLESS_FRAME
              << " s headless instead: picture " << Shown(options.screenshotPath) << ", summary "
              << Shown(options.summaryPath) << ", save " << Shown(options.savePath) << '\n';
}

}  // namespace slicefall
