// One frame of a six-cutter Main scene with the art (sprite atlas and game font) against the
// same frame in flat shapes, in the same run and on the same scene: each iteration steps the
// game once, builds the draw list once and draws it on both software targets. Reports per frame
// step + draw list + drawing for each look, their ratio and the budget (4 ms at 540 x 960,
// 8 ms at 1080 x 1920); and what the art adds to start-up to the first frame in the game's
// order, where the sheet is read beside the scenes' building. Leaves both looks' last frames in
// the build folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/data/DataFile.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "game/progression/PrefManager.h"
#include "game/startup/AutoCollector.h"
#include "game/startup/GameScenes.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"

namespace slicefall {
namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::duration<double, std::micro>;

constexpr float kFrame = 1.0f / 60.0f;

void BM_ArtFrame(benchmark::State& state) {
    const std::filesystem::path data(SLICEFALL_DATA_DIR);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Engine engine(7);
    Screen::Of(engine) = {width, height};
    PrefManager::SetInt(engine, "ActiveCutterCount", 6);
    TutorialManager::SetHasBasicTutorialCompleted(engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
    MainSceneBuilder::Build(engine, DataFile::Load(data / "game.json").Root());
    engine.CreateObject("Auto Collector").AddBehaviour<AutoCollector>();
    for (int i = 0; i < 20 * 60; ++i) {
        engine.Step(kFrame);
    }
    DrawList list;
    Renderer::BuildDrawList(engine, list);

    SoftwareBackend flat(width, height, (data / "fonts" / "DejaVuSans.ttf").string());
    flat.Draw(list, Camera::Main(engine));
    SoftwareBackend art(width, height,
                        (std::filesystem::path(SLICEFALL_ASSETS_DIR) / "GameFont.otf").string());
    art.UseAtlas(SLICEFALL_ASSETS_DIR);
    art.Draw(list, Camera::Main(engine));

    double step = 0;
    double build = 0;
    double flatDraw = 0;
    double artDraw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        const auto t1 = Clock::now();
        Renderer::BuildDrawList(engine, list);
        const auto t2 = Clock::now();
        flat.Draw(list, Camera::Main(engine));
        const auto t3 = Clock::now();
        art.Draw(list, Camera::Main(engine));
        const auto t4 = Clock::now();
        step += Micros(t1 - t0).count();
        build += Micros(t2 - t1).count();
        flatDraw += Micros(t3 - t2).count();
        artDraw += Micros(t4 - t3).count();
        state.SetIterationTime(std::chrono::duration<double>((t2 - t0) + (t4 - t3)).count());
    }
    // The last frame of each look, to be looked at beside each other.
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    flat.SaveScreenshot(SLICEFALL_PICTURES_DIR "/art-frame-bench-flat-" + size + ".png");
    art.SaveScreenshot(SLICEFALL_PICTURES_DIR "/art-frame-bench-art-" + size + ".png");
    const double frames = static_cast<double>(state.iterations());
    const double flatFrame = (step + build + flatDraw) / frames;
    const double artFrame = (step + build + artDraw) / frames;
    state.counters["flat_frame_us"] = flatFrame;
    state.counters["step_us"] = step / frames;
    state.counters["draw_list_us"] = build / frames;
    state.counters["flat_draw_us"] = flatDraw / frames;
    state.counters["art_draw_us"] = artDraw / frames;
    state.counters["art_frame_us"] = artFrame;
    state.counters["art_per_flat"] = artFrame / flatFrame;
    const double budget = width <= 540 ? 4000.0 : 8000.0;
    state.counters["budget_us"] = budget;
    state.counters["art_per_budget"] = artFrame / budget;
}
BENCHMARK(BM_ArtFrame)
    ->ArgNames({"width", "height"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Start-up to the first frame of the game in the game's own order: the target and its art
// first, then the data check and the scenes, then the first frame stepped and drawn. The
// sheet is read meanwhile, so only what the scenes leave of it is added.
double StartUp(int width, int height, bool withArt) {
    const std::filesystem::path data(SLICEFALL_DATA_DIR);
    const std::filesystem::path assets(SLICEFALL_ASSETS_DIR);
    const auto start = Clock::now();
    SoftwareBackend target(width, height,
                           withArt ? (assets / "GameFont.otf").string()
                                   : (data / "fonts" / "DejaVuSans.ttf").string());
    if (withArt) {
        target.UseAtlas(assets.string());
    }
    Engine engine(7);
    Screen::Of(engine) = {width, height};
    PrefManager::SetInt(engine, "ActiveCutterCount", 6);
    TutorialManager::SetHasBasicTutorialCompleted(engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
    const DataFile file = DataFile::Load(data / "game.json");
    GameScenes::Check(file);
    MainSceneBuilder::Build(engine, file.Root());
    engine.Step(kFrame);
    DrawList list;
    Renderer::BuildDrawList(engine, list);
    target.Draw(list, Camera::Main(engine));
    return Micros(Clock::now() - start).count();
}

void BM_ArtStartUp(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    double flat = 0;
    double art = 0;
    for (auto _ : state) {
        const double flatRun = StartUp(width, height, false);
        const double artRun = StartUp(width, height, true);
        flat += flatRun;
        art += artRun;
        state.SetIterationTime((flatRun + artRun) * 1e-6);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["flat_start_us"] = flat / runs;
    state.counters["art_start_us"] = art / runs;
    state.counters["art_per_flat"] = art / flat;
    state.counters["art_start_added_us"] = (art - flat) / runs;
    state.counters["added_budget_us"] = 30000.0;
}
BENCHMARK(BM_ArtStartUp)
    ->ArgNames({"width", "height"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
