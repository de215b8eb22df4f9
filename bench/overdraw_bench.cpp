// Overdraw of a six-cutter Main frame with the art: the pixels the software renderer is asked to
// write a frame (copies and triangles clipped to the target, textures composed that frame
// included) against the screen's pixels. While playing, and with the Welcome Back pop-up open
// over the game. A software target keeps its pixels, so a frame draws only where it differs
// from the last; the last frame is checked against the same frame drawn whole, and left in the
// build folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/core/Clock.h"
#include "engine/data/DataFile.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "game/progression/PrefManager.h"
#include "game/screens/popups/UIManager.h"
#include "game/startup/AutoCollector.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"

namespace slicefall {
namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::duration<double, std::micro>;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kGoalScreens = 1.6;

// range(2): 0 playing, 1 with the Welcome Back pop-up open.
void BM_Overdraw(benchmark::State& state) {
    const std::filesystem::path data(SLICEFALL_DATA_DIR);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool welcomeBack = state.range(2) != 0;
    Engine engine(7);
    Screen::Of(engine) = {width, height};
    PrefManager::SetInt(engine, "ActiveCutterCount", 6);
    TutorialManager::SetHasBasicTutorialCompleted(engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
    if (welcomeBack) {
        UIManager::SetFirstTime(engine, false);
        UIManager::SetLastPlayedTime(
            engine, engine.GetClock().NowTicks() - 3 * 3600 * ::slicefall::Clock::TICKS_PER_SECOND);
    }
    MainSceneBuilder::Build(engine, DataFile::Load(data / "game.json").Root());
    engine.CreateObject("Auto Collector").AddBehaviour<AutoCollector>();
    // Long enough for the pop-up's entrance and for the playfield to fill.
    for (int i = 0; i < 10 * 60; ++i) {
        engine.Step(kFrame);
    }
    SoftwareBackend target(width, height,
                           (std::filesystem::path(SLICEFALL_ASSETS_DIR) / "GameFont.otf").string());
    target.UseAtlas(SLICEFALL_ASSETS_DIR);
    DrawList list;
    Renderer::BuildDrawList(engine, list);
    target.Draw(list, Camera::Main(engine));

    const double screen = static_cast<double>(width) * height;
    double written = 0;
    double most = 0;
    double draw = 0;
    for (auto _ : state) {
        engine.Step(kFrame);
        Renderer::BuildDrawList(engine, list);
        const auto t0 = Clock::now();
        target.Draw(list, Camera::Main(engine));
        const auto t1 = Clock::now();
        draw += Micros(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        written += target.PixelsWritten();
        most = std::max(most, target.PixelsWritten());
    }
    // The last frame, drawn only where frames differed, against the same frame drawn whole.
    SoftwareBackend whole(width, height,
                          (std::filesystem::path(SLICEFALL_ASSETS_DIR) / "GameFont.otf").string());
    whole.UseAtlas(SLICEFALL_ASSETS_DIR);
    whole.Draw(list, Camera::Main(engine));
    double differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color a = target.PixelAt(x, y);
            const Color b = whole.PixelAt(x, y);
            differing +=
                std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 3.0f / 255.0f;
        }
    }
    state.counters["differing_from_whole_px"] = differing;
    const std::string name = std::string(welcomeBack ? "welcome-back-" : "playing-") +
                             std::to_string(width) + "x" + std::to_string(height);
    target.SaveScreenshot(SLICEFALL_PICTURES_DIR "/overdraw-bench-" + name + ".png");
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_us"] = draw / frames;
    state.counters["screen_px"] = screen;
    state.counters["written_px"] = written / frames;
    state.counters["overdraw"] = written / frames / screen;
    state.counters["overdraw_max"] = most / screen;
    state.counters["goal"] = kGoalScreens;
}
BENCHMARK(BM_Overdraw)
    ->ArgNames({"width", "height", "popup"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
