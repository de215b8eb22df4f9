/*
 * Plays the game frame by frame until a frame limit, a stop signal, the bot's leaving or, with a
 * window, the player's closing ends the run. Headless steps by a fixed time without waiting, while
 * Window takes each step from a pacer that follows the game's rate. Both finish in the same order:
 * picture, summary, then quitting the engine, so picture and summary show the state the last frame
 * left. The summary's result passes through StopSignals to become the status.
 */
#include "app/DesktopRun.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include "app/FramePicture.h"
#include "app/GameAssembly.h"
#include "app/StopSignals.h"
#include "backends/sdl/WindowBackend.h"
#include "engine/core/Escaped.h"
#include "engine/core/FramePacer.h"
#include "engine/scene/Engine.h"
#include "game/startup/RunSummary.h"

namespace slicefall {

namespace {

int WriteSummary(Engine& engine, const DesktopOptions& options, std::int64_t frames) {
    const std::string summary = RunSummary::Write(engine, frames);
    if (options.summaryPath.empty()) {
        std::cout << summary << '\n';
        return 0;
    }
    std::ofstream out(options.summaryPath, std::ios::trunc);
    out << summary << '\n';
    // A file that did not open is caught here too, since the stream keeps its error through the
    // write.
    if (!out) {
        std::cerr << "slicefall: cannot write " << Escaped(options.summaryPath) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int DesktopRun::Headless(Engine& engine, const DesktopOptions& options, std::int64_t frames) {
    const auto start = std::chrono::steady_clock::now();
    double nextSummary = options.summaryEvery;
    std::int64_t played = 0;
    for (std::int64_t frame = 0; frame < frames && !StopSignals::Asked(); ++frame, ++played) {
        engine.Step(DesktopOptions::HEADLESS_FRAME);
        if (options.botLeft && options.botLeft()) {
            // The break skips the loop's own ++played, so this frame is counted here: leaving in
            // the tenth frame turns 9 into 10. Setting frames as well makes the report below give
            // the frames played, not those asked for.
            frames = ++played;
            break;
        }
        if (options.summaryEvery > 0.0 && engine.GetTime().GameTime() >= nextSummary) {
            std::cout << RunSummary::Write(engine, frame + 1) << std::endl;
            // One frame can pass several marks yet prints one line: with a summary every 0.005 s
            // and game time at 0.0167, the mark moves from 0.005 to 0.02.
            while (nextSummary <= engine.GetTime().GameTime()) {
                nextSummary += options.summaryEvery;
            }
        }
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    // A run that stands in for the window says what it did in its own one line.
    if (StopSignals::Asked()) {
        std::cerr << "slicefall: stopped by SIG" << StopSignals::Name() << " after " << played
                  << " frames in " << wall.count() << " s\n";
    } else if (!options.noDisplay || options.verbose) {
        std::cerr << "slicefall: " << frames << " frames in " << wall.count() << " s\n";
    }
    if (!options.screenshotPath.empty()) {
        FramePicture::Save(engine, options.screenshotPath, options.FontPath(),
                           options.AssetsPath());
    }
    const int result = WriteSummary(engine, options, played);
    engine.Quit();
    return StopSignals::StatusAfter(result);
}

int DesktopRun::Window(Engine& engine, GameAssembly& game, const DesktopOptions& options) {
    // The game's frame-rate setting, followed as it changes.
    int rate = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60;
    FramePacer pacer(rate);
    const std::int64_t limit = options.FrameLimit();
    std::int64_t frames = 0;
    while (!game.Window()->QuitRequested() && !StopSignals::Asked() &&
           (limit == 0 || frames < limit) && !(options.botLeft && options.botLeft())) {
        // A rate of 0 or less keeps the pace already set.
        if (engine.TargetFrameRate() > 0 && engine.TargetFrameRate() != rate) {
            rate = engine.TargetFrameRate();
            pacer.SetFramesPerSecond(rate);
        }
        engine.Step(pacer.Pace());
        ++frames;
    }
    if (StopSignals::Asked()) {
        std::cerr << "slicefall: stopped by SIG" << StopSignals::Name() << " after " << frames
                  << " frames\n";
    }
    if (!options.screenshotPath.empty()) {
        // The last frame, even when it was hidden.
        if (!game.DrawnLast()) {
            game.DrawToWindow();
        }
        game.Window()->SaveScreenshot(options.screenshotPath);
    }
    engine.Quit();
    // Without a path no summary is written, where a headless run would print it to the console.
    return StopSignals::StatusAfter(
        options.summaryPath.empty() ? 0 : WriteSummary(engine, options, frames));
}

}  // namespace slicefall
