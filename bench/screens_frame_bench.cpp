// A full headless frame of Main (simulation, the screens' updates, the draw list) with the
// screens up, next to the same frame of the playfield alone; both in one run, as a ratio.
// Every cutter is unlocked, so all six tiles are on screen. The machine is shared, so each side
// is timed in the thread's own CPU time, the two alternate for several rounds, and the medians
// (and the spread of the rounds' ratios) are printed.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <vector>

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

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 20 * 60;
constexpr int kMeasuredFrames = 1200;
constexpr int kRounds = 5;

double ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Time and items are averages over the measured frames; objects is a single count taken after the
// last one.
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
    const double start = ThreadCpuNs();
    for (int i = 0; i < kMeasuredFrames; ++i) {
        engine.Step(kFrame);
        Renderer::BuildDrawList(engine, list);
        cost.items += static_cast<double>(list.items.size());
    }
    cost.meanNs = (ThreadCpuNs() - start) / kMeasuredFrames;
    cost.items /= kMeasuredFrames;
    cost.objects = engine.ObjectCount();
    return cost;
}

void BM_ScreensFrame(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    FrameCost playfield;
    FrameCost full;
    std::vector<double> playfieldNs;
    std::vector<double> fullNs;
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            playfield = Measure(false, width, height);
            full = Measure(true, width, height);
            playfieldNs.push_back(playfield.meanNs);
            fullNs.push_back(full.meanNs);
            ratios.push_back(full.meanNs / playfield.meanNs);
        }
    }
    state.counters["playfield_us"] = Median(playfieldNs) / 1000.0;
    state.counters["with_screens_us"] = Median(fullNs) / 1000.0;
    state.counters["screens_per_playfield"] = Median(fullNs) / Median(playfieldNs);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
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
