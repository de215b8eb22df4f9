#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace slicefall {

// What the desktop game's command line asked for.
struct DesktopOptions {
    static constexpr float HEADLESS_FRAME = 1.0f / 60.0f;
    // Ten years of frames: longer than anyone waits, far below what a frame count holds.
    static constexpr std::int64_t MAX_RUN_SECONDS = 10LL * 365 * 24 * 3600;
    static constexpr std::int64_t MAX_RUN_FRAMES = MAX_RUN_SECONDS * 60;

    std::string savePath;
    std::string dataPath = SLICEFALL_DEFAULT_DATA;
    bool headless = false;
    double seconds = 0.0;
    std::int64_t frames = 0;
    // As typed; checked into seconds and frames after parsing.
    std::string secondsText;
    std::string framesText;
    std::uint64_t seed = 0;
    // As typed, like the run's length: the parser would wrap "-1" and cap a longer number.
    std::string seedText;
    std::string clockOffsetText;
    std::string summaryEveryText;
    bool autoplay = false;
    std::string policy = "cheapest";
    // Whether the bot is done with its visit: the run ends as a player closes the game.
    std::function<bool()> botLeft;
    std::string summaryPath;
    std::string screenshotPath;
    std::string inputPath;
    std::string audioOut;
    std::string ads = "both";
    double clockOffset = 0.0;
    bool verbose = false;
    // For the soak and kill tests: summary lines every so many game seconds (0: none), and a
    // line of the save's changes at each frame's end.
    double summaryEvery = 0.0;
    bool traceSave = false;
    // No display: playing headless in place of the window that was asked for.
    bool noDisplay = false;

    // The build's generated art and font.
    std::string AssetsPath() const { return SLICEFALL_ASSETS_DIR; }
    std::string FontPath() const {
        return (std::filesystem::path(AssetsPath()) / "GameFont.otf").string();
    }
    // 0: until the window closes.
    std::int64_t FrameLimit() const {
        return frames > 0 ? frames : static_cast<std::int64_t>(seconds / HEADLESS_FRAME + 0.5);
    }
};

}  // namespace slicefall
