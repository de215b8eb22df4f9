#include <SDL.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "app/DesktopAds.h"
#include "backends/desktop/DesktopUrlOpener.h"
#include "backends/desktop/SavePath.h"
#include "backends/sdl/SoftwareBackend.h"
#include "backends/sdl/WindowBackend.h"
#include "backends/sdl_audio/SdlMixerAudio.h"
#include "backends/sqlite/SaveBatch.h"
#include "backends/sqlite/SqlitePrefStore.h"
#include "backends/wav_audio/WavFileAudio.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Escaped.h"
#include "engine/core/FramePacer.h"
#include "engine/core/NumberText.h"
#include "engine/core/Ref.h"
#include "engine/data/DataFile.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/store/PrefStore.h"
#include "game/ads/GameSettings.h"
#include "game/startup/AutoPlayer.h"
#include "game/startup/GameScenes.h"
#include "game/startup/PlayerPolicy.h"
#include "game/startup/RunSummary.h"

namespace {

using slicefall::Engine;

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// Without a display, a plain start lets the bot play this long headless and leaves a picture.
constexpr double kNoDisplaySeconds = 20.0;
// What a run without a display leaves behind, in the build tree rather than the source tree or
// the player's data folder: the player's save is never touched by the bot.
std::filesystem::path NoDisplayFolder() {
    return std::filesystem::path(SLICEFALL_BUILD_DIR) / "no-display";
}
// A century either way: enough to try any offline time, far from what the clock's ticks hold.
constexpr double kMaxClockOffsetSeconds = 100.0 * 366.0 * 24.0 * 3600.0;
// Ten years of frames: longer than anyone waits, far below what a frame count holds.
constexpr std::int64_t kMaxRunSeconds = 10LL * 365 * 24 * 3600;
constexpr std::int64_t kMaxRunFrames = kMaxRunSeconds * 60;
// The shortest step of --summary-every, about a line a frame at the game's own speed: a far
// shorter step would stop advancing once added to a large game time.
constexpr double kMinSummaryEvery = 0.01;
// An argument longer than this is shown in messages by its start alone.
constexpr std::size_t kShownArgumentBytes = 200;
constexpr std::size_t kArgumentExcerptBytes = 48;

struct Options {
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
        return frames > 0 ? frames : static_cast<std::int64_t>(seconds / kHeadlessFrame + 0.5);
    }
};

// The signal that asked the game to stop (SIGTERM, SIGINT or SIGHUP), 0 until one came. The
// handler only sets it; the run loops read it between frames.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

// Each of these ends a run as its last frame would: the save written, the summary and the
// picture left. Installed before SDL starts, which then leaves them to us. A second signal of
// the same kind ends the game at once, as it would have without us.
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

bool StopAsked() {
    return stopSignal != 0;
}

// A run a signal stopped ends with the status a shell gives a game that signal ended, 128 + its
// number, so that scripts and make see it cut short; the save is whole all the same.
int StatusAfterSignal(int status) {
    return StopAsked() ? 128 + stopSignal : status;
}

// The --ads choices: which simulated networks have videos to give. Both networks always exist,
// so that with no fill their load retries run as they would on a phone without ads.
const std::vector<std::string> kAdsChoices = {"none", "primary", "fallback", "both"};

// The desktop's ads: the two simulated networks behind the game's ads manager, the overlay that
// shows their videos and the toast. The manager outlives scene changes, and so must what shows
// its videos and notices. Gives what tells the bot that a video covers the screen.
std::function<bool()> InstallDesktopAds(Engine& engine, const slicefall::DataFile& data,
                                        const std::string& choice) {
    const bool primaryFill = choice == "primary" || choice == "both";
    const bool fallbackFill = choice == "fallback" || choice == "both";
    const auto ads = slicefall::DesktopAds::Install(engine, data, primaryFill, fallbackFill);
    engine.GetLog().Info(std::string("Simulated ads: primary network ") +
                         (primaryFill ? "with" : "without") + " videos, fallback network " +
                         (fallbackFill ? "with" : "without") + " videos");
    return ads.VideoOnScreen();
}

// Every reader of the data has run by now: a field none of them asked for is most often a
// misspelt one, which would otherwise leave its default in place without a word.
void WarnOfUnreadFields(Engine& engine, const slicefall::DataFile& data) {
    constexpr std::size_t kShown = 20;
    const std::vector<std::string> unread = data.UnreadFields();
    for (std::size_t i = 0; i < unread.size() && i < kShown; ++i) {
        engine.GetLog().Warning(data.Name() + ": " + unread[i] +
                                " is not a field the game reads; it is ignored");
    }
    if (unread.size() > kShown) {
        engine.GetLog().Warning(data.Name() + ": " + std::to_string(unread.size() - kShown) +
                                " more fields the game does not read");
    }
}

int WriteSummary(Engine& engine, const Options& options, std::int64_t frames) {
    const std::string summary = slicefall::RunSummary::Write(engine, frames);
    if (options.summaryPath.empty()) {
        std::cout << summary << '\n';
        return 0;
    }
    std::ofstream out(options.summaryPath, std::ios::trunc);
    out << summary << '\n';
    if (!out) {
        std::cerr << "slicefall: cannot write " << slicefall::Escaped(options.summaryPath) << '\n';
        return 1;
    }
    return 0;
}

// Fixed frames of 1/60 s as fast as the CPU allows, so the same seed, save, flags and input
// always play out the same way.
int RunHeadless(Engine& engine, const Options& options, std::int64_t frames) {
    const auto start = std::chrono::steady_clock::now();
    double nextSummary = options.summaryEvery;
    std::int64_t played = 0;
    for (std::int64_t frame = 0; frame < frames && !StopAsked(); ++frame, ++played) {
        engine.Step(kHeadlessFrame);
        if (options.botLeft && options.botLeft()) {
            frames = ++played;
            break;
        }
        if (options.summaryEvery > 0.0 && engine.GetTime().GameTime() >= nextSummary) {
            std::cout << slicefall::RunSummary::Write(engine, frame + 1) << std::endl;
            while (nextSummary <= engine.GetTime().GameTime()) {
                nextSummary += options.summaryEvery;
            }
        }
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    // A run that stands in for the window says what it did in its own one line.
    if (StopAsked()) {
        std::cerr << "slicefall: stopped by SIG" << sigabbrev_np(stopSignal) << " after " << played
                  << " frames in " << wall.count() << " s\n";
    } else if (!options.noDisplay || options.verbose) {
        std::cerr << "slicefall: " << frames << " frames in " << wall.count() << " s\n";
    }
    if (!options.screenshotPath.empty()) {
        const slicefall::Screen& screen = slicefall::Screen::Of(engine);
        slicefall::SoftwareBackend target(screen.width, screen.height, options.FontPath());
        target.UseAtlas(options.AssetsPath());
        slicefall::DrawList list;
        slicefall::Renderer::BuildDrawList(engine, list);
        target.Draw(list, slicefall::Camera::Main(engine));
        target.SaveScreenshot(options.screenshotPath);
    }
    const int result = WriteSummary(engine, options, played);
    engine.Quit();
    return StatusAfterSignal(result);
}

// Real time, paced to the game's frame rate, until the window closes. Every frame plays; only
// the frames someone can see are drawn, so a hidden window costs little more than the game's
// own step.
int RunWindow(Engine& engine, slicefall::WindowBackend& window, const Options& options) {
    slicefall::DrawList list;
    const auto draw = [&] {
        slicefall::Renderer::BuildDrawList(engine, list);
        window.Draw(list, slicefall::Camera::Main(engine));
    };
    bool drawnLast = false;
    engine.SetRenderStage([&] {
        drawnLast = window.Shown();
        if (drawnLast) {
            draw();
        }
    });
    // The game's frame-rate setting, followed as it changes.
    int rate = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60;
    slicefall::FramePacer pacer(rate);
    const std::int64_t limit = options.FrameLimit();
    std::int64_t frames = 0;
    while (!window.QuitRequested() && !StopAsked() && (limit == 0 || frames < limit) &&
           !(options.botLeft && options.botLeft())) {
        if (engine.TargetFrameRate() > 0 && engine.TargetFrameRate() != rate) {
            rate = engine.TargetFrameRate();
            pacer.SetFramesPerSecond(rate);
        }
        engine.Step(pacer.Pace());
        ++frames;
    }
    engine.SetRenderStage(nullptr);
    if (StopAsked()) {
        std::cerr << "slicefall: stopped by SIG" << sigabbrev_np(stopSignal) << " after " << frames
                  << " frames\n";
    }
    if (!options.screenshotPath.empty()) {
        // The last frame, even when it was hidden.
        if (!drawnLast) {
            draw();
        }
        window.SaveScreenshot(options.screenshotPath);
    }
    engine.Quit();
    return StatusAfterSignal(options.summaryPath.empty() ? 0
                                                         : WriteSummary(engine, options, frames));
}

// SDL's video (the display's connection and the libraries behind it), started ahead of the
// window so that it overlaps the save's opening; the window takes its own share of it.
class VideoStartUp {
  public:
    VideoStartUp() : _started(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    ~VideoStartUp() {
        if (_started) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
    VideoStartUp(const VideoStartUp&) = delete;
    VideoStartUp& operator=(const VideoStartUp&) = delete;

  private:
    bool _started;
};

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Whether a window can be asked for at all. Without a display SDL tries every driver it has, and
// the libraries under it print their own complaints on the way; a driver named in
// SDL_VIDEODRIVER (a console's, say) is always tried.
bool DisplayExpected() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER");
}

// Only the kind of display that is named: an X server that cannot be reached would otherwise send
// SDL on to Wayland, whose library complains on stderr when it has no runtime folder.
void TryOnlyTheNamedDisplay() {
    if (IsSet("SDL_VIDEODRIVER") || IsSet("DISPLAY") == IsSet("WAYLAND_DISPLAY")) {
        return;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, IsSet("DISPLAY") ? "x11" : "wayland");
}

// Instead of the window: the bot plays a short headless run on a throw-away save, leaving the
// last frame and the summary to look at. Whatever the command line named stays as given.
void PlayWithoutDisplay(Options& options, bool saveGiven) {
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
        options.savePath = (NoDisplayFolder() / "save.db").string();
    }
    if (options.screenshotPath.empty()) {
        options.screenshotPath = (NoDisplayFolder() / "slicefall-screenshot.png").string();
    }
    if (options.summaryPath.empty()) {
        options.summaryPath = (NoDisplayFolder() / "summary.json").string();
    }
    std::error_code ignored;
    std::filesystem::create_directories(NoDisplayFolder(), ignored);
}

// Paths under the current folder as typed from there, others in full; escaped.
std::string Shown(const std::string& path) {
    if (path == ":memory:") {
        return path;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    const std::filesystem::path relative =
        absolute.lexically_relative(std::filesystem::current_path());
    return slicefall::Escaped(relative.empty() || *relative.begin() == ".." ? absolute.string()
                                                                            : relative.string());
}

// The one line a run without a display prints, once it has done what it says.
void ReportWithoutDisplay(const Options& options, const std::string& reason) {
    std::cout << "slicefall: " << reason << ", so "
              << (options.autoplay ? "the bot played " : "played ")
              << static_cast<double>(options.FrameLimit()) * kHeadlessFrame
              << " s headless instead: picture " << Shown(options.screenshotPath) << ", summary "
              << Shown(options.summaryPath) << ", save " << Shown(options.savePath) << '\n';
}

// The start of a value too long to repeat, escaped, with its length.
std::string Excerpt(std::string_view value) {
    return slicefall::Escaped(value, kArgumentExcerptBytes);
}

// Messages that repeat what was typed stay short: every long argument in them, or the value
// after its '=', gives way to its start.
std::string Shortened(std::string message, int argc, char** argv) {
    std::vector<std::string_view> longValues;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.size() > kShownArgumentBytes) {
            longValues.push_back(argument);
            if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
                longValues.push_back(argument.substr(equals + 1));
            }
        }
    }
    // The longest first, so a value inside an argument is not replaced before the argument.
    std::sort(longValues.begin(), longValues.end(),
              [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (const std::string_view value : longValues) {
        if (value.size() <= kShownArgumentBytes) {
            continue;
        }
        const std::string shown = Excerpt(value);
        // As typed, or as a message that escaped it quoted it.
        for (const std::string& quoted : {std::string(value), slicefall::Escaped(value)}) {
            for (std::size_t at = message.find(quoted); at != std::string::npos;
                 at = message.find(quoted, at + shown.size())) {
                message.replace(at, quoted.size(), shown);
            }
        }
    }
    // What was typed may hold anything; the terminal sees it escaped.
    return slicefall::Escaped(message);
}

// A number typed for an option, read whole by the option's own type: nothing after it, no sign
// an unsigned type would wrap, nothing it cannot hold, nothing outside [min, max]. Else the
// message names the option and says what is accepted.
template <class T>
T CheckedNumber(const std::string& option, const std::string& text, T min, T max,
                const std::string& accepted) {
    const auto read = slicefall::NumberText::Read<T>(text);
    const T value = read.value_or(T{});
    bool good = read.has_value();
    if constexpr (std::is_floating_point_v<T>) {
        good = good && std::isfinite(value);
    }
    if (!good || value < min || value > max) {
        throw CLI::ValidationError(option, "must be " + accepted + ", not '" + Excerpt(text) + "'");
    }
    return value;
}

// A whole number of seconds or frames in 0..max, however it is spelled.
template <class T>
T CheckedRunLength(const std::string& option, const std::string& text, T max,
                   const std::string& what) {
    return CheckedNumber(
        option, text, T{0}, max,
        what + " from 0 to " + std::to_string(static_cast<std::int64_t>(max)) + " (ten years)");
}

}  // namespace

int main(int argc, char** argv) {
    CatchStopSignals();
    CLI::App app{"Slicefall: an idle game of fruit, gravity and blades"};
    app.set_version_flag("--version", std::string("slicefall ") + SLICEFALL_VERSION);
    Options options;
    auto* save =
        app.add_option("--save", options.savePath,
                       "save file (:memory: keeps nothing); default: the user's data folder");
    app.add_option("--data", options.dataPath, "game data file")->capture_default_str();
    app.add_flag("--headless", options.headless, "no window; simulate as fast as possible");
    auto* seconds = app.add_option(
        "--seconds", options.secondsText,
        "how long to run: S x 60 frames of 1/60 s, S from 0 to ten years; not game time (a speed "
        "boost plays more game time in them)");
    auto* frames = app.add_option("--frames", options.framesText,
                                  "how long to run, frames of 1/60 s, up to ten years of them");
    seconds->type_name("FLOAT")->excludes(frames);
    frames->type_name("INT");
    auto* seed = app.add_option("--seed", options.seedText, "seed of the shared random source")
                     ->type_name("UINT");
    app.add_flag("--autoplay", options.autoplay,
                 "a bot plays through the screens, by taps on their widgets");
    // The older name from before the screens existed.
    app.add_flag("--autocollect", options.autoplay, "same as --autoplay")->group("");
    app.add_option("--policy", options.policy,
                   "how the bot plays: " + slicefall::PlayerPolicy::Choices())
        ->check([](const std::string& text) {
            return slicefall::PlayerPolicy::Parse(text)
                       ? std::string()
                       : "must be one of " + slicefall::PlayerPolicy::Choices();
        })
        ->capture_default_str();
    app.add_option("--summary-json", options.summaryPath, "write the run summary here");
    app.add_option("--screenshot", options.screenshotPath, "write the last frame as a PNG");
    app.add_option("--input", options.inputPath,
                   "replay pointer events: lines of seconds, down|up|move, x, y (pixels)");
    app.add_option("--audio-out", options.audioOut,
                   "write what would have played as a WAV file (no sound plays)");
    app.add_option("--ads", options.ads, "which simulated ad networks have a video ready")
        ->check(CLI::IsMember(kAdsChoices))
        ->capture_default_str();
    auto* clockOffset =
        app.add_option(
               "--clock-offset", options.clockOffsetText,
               "shift the local clock by S seconds, may be negative (to try offline rewards)")
            ->type_name("FLOAT");
    app.add_flag("--verbose", options.verbose,
                 "also show the log's diagnostic lines (taps, time away); warnings and errors "
                 "always show");
    auto* summaryEvery =
        app.add_option(
               "--summary-every", options.summaryEveryText,
               "headless: also print the run summary as a line every S seconds of game time")
            ->type_name("FLOAT")
            ->group("");
    app.add_flag("--trace-save", options.traceSave,
                 "print each frame's changes to the save as a JSON line before they are written")
        ->group("");
    app.failure_message([argc, argv](const CLI::App* failed, const CLI::Error& e) {
        // The error quotes what was typed; the parser's hint after it keeps its line breaks.
        const std::string message = CLI::FailureMessage::simple(failed, e);
        const std::string_view error = e.what();
        const std::string hint =
            message.starts_with(error) ? message.substr(error.size()) : std::string("\n");
        return Shortened(std::string(error), argc, argv) + hint;
    });
    try {
        app.parse(argc, argv);
        // Read here rather than by the parser, which wraps a count past 64 bits; seconds become
        // an int64 count of frames and must fit it.
        if (seconds->count() > 0) {
            options.seconds =
                CheckedRunLength("--seconds", options.secondsText,
                                 static_cast<double>(kMaxRunSeconds), "a number of seconds");
        }
        if (frames->count() > 0) {
            options.frames = CheckedRunLength("--frames", options.framesText, kMaxRunFrames,
                                              "a whole number of frames");
        }
        if (seed->count() > 0) {
            options.seed =
                CheckedNumber("--seed", options.seedText, std::uint64_t{0},
                              std::numeric_limits<std::uint64_t>::max(),
                              "a whole number from 0 to " +
                                  std::to_string(std::numeric_limits<std::uint64_t>::max()));
        }
        // Lines far closer than a frame would only repeat the same frame's summary.
        if (summaryEvery->count() > 0) {
            options.summaryEvery = CheckedNumber(
                "--summary-every", options.summaryEveryText, kMinSummaryEvery,
                std::numeric_limits<double>::max(), "a number of seconds of at least 0.01");
        }
        // The clock's ticks cannot hold an unbounded or undefined shift.
        if (clockOffset->count() > 0) {
            options.clockOffset = CheckedNumber("--clock-offset", options.clockOffsetText,
                                                -kMaxClockOffsetSeconds, kMaxClockOffsetSeconds,
                                                "a number of seconds within a century either way");
        }
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    Engine engine(options.seed);
    engine.GetLog().SetEcho(options.verbose ? slicefall::Log::Echo::Everything
                                            : slicefall::Log::Echo::Problems);
    // Before anything is built, so that whatever reads the clock at creation sees the shift.
    engine.GetClock().SetOffsetSeconds(options.clockOffset);
    const bool saveGiven = save->count() > 0;
    std::string noWindow;
    if (!options.headless && !DisplayExpected()) {
        noWindow = "no display";
        PlayWithoutDisplay(options, saveGiven);
    }
    try {
        // An empty path is no save; it must not fall back on the player's own.
        if (saveGiven && options.savePath.empty()) {
            throw std::runtime_error("--save must name a save file (or :memory:), not ''");
        }
        const auto data = std::make_shared<const slicefall::DataFile>(
            slicefall::DataFile::Load(options.dataPath));
        // Building both scenes to check the data waits until a window has its first frame up;
        // a headless run checks before it touches the save.
        const auto checkData = [&] {
            slicefall::GameScenes::Check(*data);
            engine.GetLog().Info("Game data checked: both scenes build");
        };
        const bool checkBeforeSave = options.headless;
        if (checkBeforeSave) {
            checkData();
        }
        // The save first: a second game on the same save stops here, before any window opens.
        const auto openStore = [&] {
            if (!options.savePath.empty()) {
                return slicefall::OpenPrefStore(options.savePath, engine.GetLog());
            }
            // Only the default save makes its folders: a path typed wrong makes none.
            const std::filesystem::path path = slicefall::DefaultSavePath();
            std::error_code error;
            std::filesystem::create_directories(path.parent_path(), error);
            if (error) {
                throw std::runtime_error("cannot create the folder '" +
                                         path.parent_path().string() +
                                         "' for the save: " + error.message());
            }
            return slicefall::OpenPrefStore(path, engine.GetLog());
        };
        std::unique_ptr<slicefall::WindowBackend> window;
        std::optional<VideoStartUp> video;
        if (options.headless) {
            engine.SetPrefs(openStore());
        } else {
            TryOnlyTheNamedDisplay();
            // SDL's video starts while the save opens on a thread of its own; the main thread
            // touches neither the engine nor its log until the save is open.
            std::unique_ptr<slicefall::PrefStore> store;
            std::exception_ptr refused;
            std::thread opening([&] {
                try {
                    store = openStore();
                } catch (...) {
                    refused = std::current_exception();
                }
            });
            video.emplace();
            opening.join();
            if (refused) {
                std::rethrow_exception(refused);
            }
            engine.SetPrefs(std::move(store));
            try {
                window = std::make_unique<slicefall::WindowBackend>(engine, "Slicefall",
                                                                    options.FontPath());
                const slicefall::Screen& screen = engine.Shared<slicefall::Screen>();
                engine.GetLog().Info(std::string("Window open: ") + SDL_GetCurrentVideoDriver() +
                                     ", " + std::to_string(screen.width) + " x " +
                                     std::to_string(screen.height));
            } catch (const std::exception& e) {
                // A display that cannot be reached after all: the bot must not play on the
                // player's save.
                noWindow = std::string("no window (") + e.what() + ")";
                PlayWithoutDisplay(options, saveGiven);
                if (!saveGiven) {
                    engine.SetPrefs(nullptr);
                    engine.SetPrefs(openStore());
                }
            }
            // The window holds SDL's video from here, or the run goes on without one.
            video.reset();
        }
        // The art's sheet is read on a thread of its own while the data is checked and the
        // scenes are built; the first frame of the game waits only for what is left of it.
        if (window) {
            window->UseAtlas(options.AssetsPath());
        }
        if (!checkBeforeSave) {
            checkData();
        }
        if (options.traceSave) {
            auto* file = dynamic_cast<slicefall::SqlitePrefStore*>(&engine.GetPrefs());
            if (file == nullptr) {
                throw std::runtime_error("--trace-save needs a save file");
            }
            // Printed before the writer has the frame, so the file never holds one not shown.
            file->SetFrameWatcher(
                [](const slicefall::SaveBatch& frame) { std::cout << frame.Json() << std::endl; });
        }
        if (!options.inputPath.empty()) {
            engine.GetInput().AddSource(std::make_unique<slicefall::InputScript>(
                slicefall::InputScript::Load(options.inputPath)));
        }
        slicefall::GameSettings::SetResourcePath(engine, options.dataPath);
        engine.SetUrlOpener(std::make_unique<slicefall::DesktopUrlOpener>());
        // The ads manager and its overlays survive every scene; they come first.
        const std::function<bool()> videoOnScreen = InstallDesktopAds(engine, *data, options.ads);
        WarnOfUnreadFields(engine, *data);
        slicefall::GameScenes::Add(engine, data);
        engine.StartScene(slicefall::GameScenes::STARTUP);
        if (options.autoplay) {
            auto bot = std::make_unique<slicefall::AutoPlayer>(
                engine, videoOnScreen, *slicefall::PlayerPolicy::Parse(options.policy));
            options.botLeft = [player = bot.get()] { return player->Left(); };
            engine.GetInput().AddSource(std::move(bot));
        }
        // A headless run is silent unless asked for the file.
        std::unique_ptr<slicefall::WavFileAudio> wav;
        std::unique_ptr<slicefall::SdlMixerAudio> speakers;
        slicefall::Audio& audio = slicefall::Audio::Of(engine);
        if (!options.audioOut.empty()) {
            wav = std::make_unique<slicefall::WavFileAudio>(options.audioOut,
                                                            slicefall::Synth::SAMPLE_RATE);
            audio.SetBackend(wav.get(), engine);
        } else if (window) {
            speakers = std::make_unique<slicefall::SdlMixerAudio>(engine.GetLog());
            audio.SetBackend(speakers.get(), engine);
        }
        const auto writeAudio = [&](int status) {
            audio.SetBackend(nullptr, engine);
            if (wav) {
                wav->Write(engine.GetTime().UnscaledTime());
            }
            return status;
        };
        if (window) {
            return writeAudio(RunWindow(engine, *window, options));
        }
        const int result = writeAudio(RunHeadless(engine, options, options.FrameLimit()));
        if (result == 0 && options.noDisplay) {
            ReportWithoutDisplay(options, noWindow);
        }
        return result;
    } catch (const std::exception& e) {
        std::cerr << "slicefall: " << Shortened(e.what(), argc, argv) << '\n';
        return 1;
    }
}
