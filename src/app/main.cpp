/*
 * Runs the desktop game from its command line to its exit status. The options are parsed into one
 * DesktopOptions, with most numbers first taken as text and range-checked afterwards. The engine
 * is then seeded and its clock shifted, the backends and the game are built on it, and the game is
 * started. Whether a window exists decides between the window loop and the headless one; both are
 * followed by the audio output before the loop's result is returned. Command-line errors end the
 * run before an engine exists, and later exceptions end it with status 1.
 */
#include <CLI/CLI.hpp>
#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLineChecks.h"
#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "app/DesktopStart.h"
#include "app/GameAssembly.h"
#include "app/NoDisplay.h"
#include "app/StopSignals.h"
#include "engine/scene/Engine.h"
#include "game/startup/AutoPlayer.h"
#include "game/startup/PlayerPolicy.h"

namespace {

using slicefall::Engine;
using Checks = slicefall::CommandLineChecks;

// A century either way: enough to try any offline time, far from what the clock's ticks hold.
constexpr double kMaxClockOffsetSeconds = 100.0 * 366.0 * 24.0 * 3600.0;
// The shortest step of --summary-every, about a line a frame at the game's own speed: a far
// shorter step would stop advancing once added to a large game time.
constexpr double kMinSummaryEvery = 0.01;

// The --ads choices: which simulated networks have videos to give.
const std::vector<std::string> kAdsChoices = {"none", "primary", "fallback", "both"};

}  // namespace

int main(int argc, char** argv) {
    slicefall::StopSignals::Catch();
    CLI::App app{"Slicefall: an idle game of fruit, gravity and blades"};
    app.set_version_flag("--version", std::string("slicefall ") + SLICEFALL_VERSION);
    slicefall::DesktopOptions options;
    // The option's handle is kept because its count tells a typed path from the default.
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
    // Giving both lengths is a parse error, so at most one of them is converted below. The type
    // names only label the help, since both values are bound as text.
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
            // A CLI11 check accepts with an empty string; other text is the error shown to the
            // user.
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
    // The empty group keeps the option out of the help while it still parses.
    app.add_flag("--trace-save", options.traceSave,
                 "print each frame's changes to the save as a JSON line before they are written")
        ->group("");
    // Called through app.exit below, while the error is still alive, which the view of its text
    // relies on.
    app.failure_message([argc, argv](const CLI::App* failed, const CLI::Error& e) {
        // The error quotes what was typed; the parser's hint after it keeps its line breaks.
        const std::string message = CLI::FailureMessage::simple(failed, e);
        const std::string_view error = e.what();
        // CLI11's simple message is the error, a line break and then a pointer to the help.
        // Cutting off the error's length leaves the break and the pointer, so only the error
        // itself goes through Shortened. If the message does not start with the error, a plain
        // line break takes the hint's place.
        const std::string hint =
            message.starts_with(error) ? message.substr(error.size()) : std::string("\n");
        return Checks::Shortened(std::string(error), argc, argv) + hint;
    });
    try {
        // Help and version requests also leave parse as exceptions derived from ParseError, so
        // none of the conversions below run for them.
        app.parse(argc, argv);
        // Read here rather than by the parser, which wraps a count past 64 bits; seconds become
        // an int64 count of frames and must fit it.
        if (seconds->count() > 0) {
            // The count guards keep the defaults in DesktopOptions when an option was not typed.
            // The conversions stay inside this try so that a ParseError from them is reported like
            // one of the parser's own.
            options.seconds =
                Checks::RunLength("--seconds", options.secondsText,
                                 static_cast<double>(slicefall::DesktopOptions::MAX_RUN_SECONDS), "a number of seconds");
        }
        if (frames->count() > 0) {
            options.frames = Checks::RunLength("--frames", options.framesText, slicefall::DesktopOptions::MAX_RUN_FRAMES,
                                              "a whole number of frames");
        }
        if (seed->count() > 0) {
            // The typed zero makes both bounds 64-bit unsigned, so the whole range up to
            // 18446744073709551615 can be stated exactly.
            options.seed =
                Checks::Number("--seed", options.seedText, std::uint64_t{0},
                              std::numeric_limits<std::uint64_t>::max(),
                              "a whole number from 0 to " +
                                  std::to_string(std::numeric_limits<std::uint64_t>::max()));
        }
        // Lines far closer than a frame would only repeat the same frame's summary.
        if (summaryEvery->count() > 0) {
            options.summaryEvery = Checks::Number(
                "--summary-every", options.summaryEveryText, kMinSummaryEvery,
                std::numeric_limits<double>::max(), "a number of seconds of at least 0.01");
        }
        // The clock's ticks cannot hold an unbounded or undefined shift.
        if (clockOffset->count() > 0) {
            // The bounds are 3162240000 seconds either way, from 100 years of 366 days.
            options.clockOffset = Checks::Number("--clock-offset", options.clockOffsetText,
                                                -kMaxClockOffsetSeconds, kMaxClockOffsetSeconds,
                                                "a number of seconds within a century either way");
        }
    } catch (const CLI::ParseError& e) {
        // Prints the help, the version or the failure message and gives the matching status: 0 for
        // the first two, nonzero for an error.
        return app.exit(e);
    }

    // Declared before desktop and game, so it is destroyed after both of them, which matters
    // because the game is built on a reference to it.
    Engine engine(options.seed);
    engine.GetLog().SetEcho(options.verbose ? slicefall::Log::Echo::Everything
                                            : slicefall::Log::Echo::Problems);
    // Before anything is built, so that whatever reads the clock at creation sees the shift.
    engine.GetClock().SetOffsetSeconds(options.clockOffset);
    slicefall::DesktopStart desktop(options, save->count() > 0);
    try {
        slicefall::GameAssembly game(engine, desktop.Backends());
        desktop.AddExtras(engine);
        game.WarnOfUnreadFields();
        std::optional<slicefall::PlayerPolicy> bot;
        if (options.autoplay) {
            // A typed policy has already passed the option's check. Without --autoplay the
            // optional stays empty, so --policy alone asks for no bot.
            bot = slicefall::PlayerPolicy::Parse(options.policy);
        }
        game.Start(bot);
        if (game.Bot() != nullptr) {
            // The lambda holds the player as Bot() gave it here. It is stored in options, which
            // outlives game, so it is meant for the run loops below and not for use after this
            // block.
            options.botLeft = [player = game.Bot()] { return player->Left(); };
        }
        // The test is on the window itself, not on --headless: a run without that flag also takes
        // the headless path when no window was opened.
        if (game.Window() != nullptr) {
            const int result = slicefall::DesktopRun::Window(engine, game, options);
            // The result is held while the audio is written, as game must still exist for that
            // call; returning destroys it.
            desktop.WriteAudio(engine, game);
            return result;
        }
        const int result =
            slicefall::DesktopRun::Headless(engine, options, options.FrameLimit());
        desktop.WriteAudio(engine, game);
        // Reported only after a run that succeeded, so a failed run keeps its own outcome, and the
        // returned status is the loop's in both cases.
        if (result == 0 && options.noDisplay) {
            slicefall::NoDisplay::Report(options, desktop.NoWindow());
        }
        return result;
    } catch (const std::exception& e) {
        // By now game has been destroyed by the unwinding, and an exception from the build, the
        // start or the loop has skipped WriteAudio. The engine and desktop still exist until main
        // returns.
        std::cerr << "slicefall: " << Checks::Shortened(e.what(), argc, argv) << '\n';
        return 1;
    }
}
