// One frame of the Main scene at the authored spawn rate, in three parts measured in the same
// run: the simulation step, producing the draw list, and drawing that list to the offscreen
// target, each reported next to the step as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/data/DataFile.h"
#include "engine/render/Camera.h"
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

// Runs once per size pair. The scene build and warm-up sit before the state loop, so their time
// reaches no counter.
void BM_MainFrameRender(benchmark::State& state) {
    const std::filesystem::path data(SLICEFALL_DATA_DIR);
    Engine engine(7);
    Screen::Of(engine) = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    PrefManager::SetInt(engine, "ActiveCutterCount", 6);
    TutorialManager::SetHasBasicTutorialCompleted(engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
    MainSceneBuilder::Build(engine, DataFile::Load(data / "game.json").Root());
    engine.CreateObject("Auto Collector").AddBehaviour<AutoCollector>();
    // 20 * 60 steps of 1/60 s play 20 seconds of game time untimed, so the timed frames start from
    // a scene already under way.
    for (int i = 0; i < 20 * 60; ++i) {
        engine.Step(kFrame);
    }
    // Sized from the engine's Screen, so the target and the scene agree on width and height.
    SoftwareBackend target(Screen::Of(engine).width, Screen::Of(engine).height,
                           (data / "fonts" / "DejaVuSans.ttf").string());
    DrawList list;
    double step = 0;
    double build = 0;
    double draw = 0;
    double items = 0;
    // Nothing is drawn before this loop, so any one-time cost of a first draw lands in the first
    // timed frame and is averaged in.
    for (auto _ : state) {
        // Each part ends on the time point where the next begins, so the three add up to t3 - t0
        // with no gap.
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        const auto t1 = Clock::now();
        Renderer::BuildDrawList(engine, list);
        const auto t2 = Clock::now();
        target.Draw(list, Camera::Main(engine));
        const auto t3 = Clock::now();
        step += Nanos(t1 - t0).count();
        build += Nanos(t2 - t1).count();
        draw += Nanos(t3 - t2).count();
        items += static_cast<double>(list.items.size());
        // Manual time is given in seconds, while the sums above are kept in nanoseconds.
        state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
    }
    const double frames = static_cast<double>(state.iterations());
    // Nanoseconds summed over the run become microseconds a frame: 1.2e9 over 600 frames is 2000.
    state.counters["step_us"] = step / frames / 1000.0;
    state.counters["draw_list_us"] = build / frames / 1000.0;
    state.counters["offscreen_draw_us"] = draw / frames / 1000.0;
    // A ratio of totals, so long frames weigh more: steps of 2 and 4 with builds of 1 and 1 give
    // 2/6, not the mean of 1/2 and 1/4.
    state.counters["draw_list_per_step"] = build / step;
    state.counters["offscreen_draw_per_step"] = draw / step;
    state.counters["items"] = items / frames;
}
BENCHMARK(BM_MainFrameRender)
    ->ArgNames({"width", "height"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
