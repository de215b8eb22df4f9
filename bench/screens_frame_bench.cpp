// A full headless frame of Main (simulation, the screens' updates, the draw list) with the
// screens up, next to the same frame of the playfield alone; both in one run, as a ratio.
// Every cutter is unlocked, so all six tiles are on screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/data/DataFile.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "game/progression/PrefManager.h"
#include "game/startup/AutoCollector.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"

namespace slicefall {
namespace {

using Clock = std::chrono::steady_clock;
using Nanos = std::chrono::duration<double, std::nano>;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 20 * 60;
constexpr int kMeasuredFrames = 1200;

struct FrameCost {
    double meanNs = 0;
    double items = 0;
    std::size_t objects = 0;
};

FrameCost Measure(bool screens, int width, int height) {
    const std::filesystem::path data(SLICEFALL_DATA_DIR);
    const DataFile file = DataFile::Load(data / "game.json");
    Engine engine(7);
    Screen::Of(engine) = {width, height};
    PrefManager::SetInt(engine, "ActiveCutterCount", 6);
    TutorialManager::SetHasBasicTutorialCompleted(engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
    if (screens) {
        MainSceneBuilder::Build(engine, file.Root());
    } else {
        MainSceneBuilder::BuildPlayfield(engine, file.Root());
    }
    engine.CreateObject("Auto Collector").AddBehaviour<AutoCollector>();
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.Step(kFrame);
    }
    DrawList list;
    FrameCost cost;
    const auto start = Clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) {
        engine.Step(kFrame);
        Renderer::BuildDrawList(engine, list);
        cost.items += static_cast<double>(list.items.size());
    }
    cost.meanNs = Nanos(Clock::now() - start).count() / kMeasuredFrames;
    cost.items /= kMeasuredFrames;
    cost.objects = engine.ObjectCount();
    return cost;
}

void BM_ScreensFrame(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    FrameCost playfield;
    FrameCost full;
    for (auto _ : state) {
        playfield = Measure(false, width, height);
        full = Measure(true, width, height);
    }
    state.counters["playfield_us"] = playfield.meanNs / 1000.0;
    state.counters["with_screens_us"] = full.meanNs / 1000.0;
    state.counters["screens_per_playfield"] = full.meanNs / playfield.meanNs;
    state.counters["playfield_items"] = playfield.items;
    state.counters["with_screens_items"] = full.items;
    state.counters["with_screens_objects"] = static_cast<double>(full.objects);
}
BENCHMARK(BM_ScreensFrame)
    ->ArgNames({"width", "height"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
