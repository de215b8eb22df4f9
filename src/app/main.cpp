#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "startup/AutoCollector.h"
#include "startup/MainSceneBuilder.h"
#include "startup/RunSummary.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

struct Options {
    std::string savePath;
    std::string dataPath = SLICEFALL_DEFAULT_DATA;
    bool headless = false;
    double seconds = 0.0;
    std::int64_t frames = 0;
    std::uint64_t seed = 0;
    bool autocollect = false;
    std::string summaryPath;
};

// A headless run steps fixed frames of 1/60 s as fast as it can, so the same seed, save and
// flags always play out the same way.
int RunHeadless(slicefall::Engine& engine, const Options& options) {
    const std::int64_t frames =
        options.frames > 0 ? options.frames
                           : static_cast<std::int64_t>(options.seconds / kHeadlessFrame + 0.5);
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        engine.Step(kHeadlessFrame);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const std::string summary = slicefall::RunSummary::Write(engine, frames);
    if (!options.summaryPath.empty()) {
        std::ofstream out(options.summaryPath, std::ios::trunc);
        out << summary << '\n';
        if (!out) {
            std::cerr << "slicefall: cannot write " << options.summaryPath << '\n';
            return 1;
        }
    } else {
        std::cout << summary << '\n';
    }
    std::cerr << "slicefall: " << frames << " frames in " << wall.count() << " s\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Slicefall: an idle game of fruit, gravity and blades"};
    app.set_version_flag("--version", std::string("slicefall ") + SLICEFALL_VERSION);
    Options options;
    app.add_option("--save", options.savePath,
                   "save file (:memory: keeps nothing); default: the user's data folder");
    app.add_option("--data", options.dataPath, "game data file")->capture_default_str();
    app.add_flag("--headless", options.headless, "no window; simulate as fast as possible");
    auto* seconds = app.add_option("--seconds", options.seconds, "length of a headless run");
    auto* frames = app.add_option("--frames", options.frames, "length of a headless run, frames");
    seconds->excludes(frames);
    app.add_option("--seed", options.seed, "seed of the shared random source");
    app.add_flag("--autocollect", options.autocollect,
                 "collect every full cutter at once (headless runs without a player)");
    app.add_option("--summary-json", options.summaryPath, "write the run summary here");
    CLI11_PARSE(app, argc, argv);

    slicefall::Engine engine(options.seed);
    engine.GetLog().SetEcho(true);
    try {
        const slicefall::DataFile data = slicefall::DataFile::Load(options.dataPath);
        const std::filesystem::path save = options.savePath.empty()
                                               ? slicefall::DefaultSavePath()
                                               : std::filesystem::path(options.savePath);
        engine.SetPrefs(slicefall::OpenPrefStore(save, engine.GetLog()));
        slicefall::MainSceneBuilder::Build(engine, data.Root());
        if (options.autocollect) {
            engine.CreateObject("Auto Collector").AddBehaviour<slicefall::AutoCollector>();
        }
    } catch (const std::exception& e) {
        std::cerr << "slicefall: " << e.what() << '\n';
        return 1;
    }

    if (options.headless) {
        return RunHeadless(engine, options);
    }
    std::cout << "Slicefall " << SLICEFALL_VERSION
              << ": the playfield runs headless (--headless --seconds 60); the window arrives "
                 "with later work.\n";
    return 0;
}
