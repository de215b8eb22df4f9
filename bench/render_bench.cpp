// Cost of drawing a busy frame: ~500 items (fruit, slices, blades, tracks, coins, labels and
// particle bursts) gathered into the draw list, then drawn offscreen by the software renderer,
// at the window's size and at the full portrait screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/math/Quaternion.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "game/look/GameShapes.h"

namespace slicefall {
namespace {

// Builds a fixed crowd of objects in an engine, then times two stretches of the drawing path on
// it. Scene's constructor fills the engine and steps it once; the benchmarks never step it again,
// so each iteration works on the same still frame. BM_BuildDrawList times the gathering alone,
// while BM_DrawOffscreen also hands the list to the software backend, so the gap between them is
// the cost of drawing. The font path starts from this source's own path as the compiler was given
// it, so it relies on the source tree being in place at run time.
const std::string kFont =
    (std::filesystem::path(__FILE__).parent_path() / "../data/fonts/DejaVuSans.ttf").string();

struct Scene {
    // The fixed seed repeats the same layout in each run. All random values come from this engine
    // in sequence, so adding or reordering items shifts those that follow.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(7);
    std::size_t items = 0;

    explicit Scene(int width, int height) {
        Screen::Of(*engine) = {width, height};
        SceneObject& eye = engine->CreateObject("Main Camera");
        eye.SetTag(Camera::MAIN_CAMERA_TAG);
        // With a half-height of 8, a 9:16 screen has a half-width of 8 * 9 / 16 = 4.5, which are
        // the ranges the positions below are drawn from.
        eye.AddBehaviour<Camera>().SetOrthographicSize(8);
        GameShapes::Register(ShapeRegistry::Of(*engine));
        Random& random = engine->GetRandom();
        // The order is a base plus a random offset, so groups with equal or close bases, such as
        // the blades at 15 and the circles at 16, interleave.
        const auto add = [&](ShapeName shape, Vector2 size, int order, int count) {
            for (int i = 0; i < count; ++i) {
                SceneObject& object = engine->CreateObject("Picture");
                object.GetTransform().SetPosition(
                    {random.Range(-4.5f, 4.5f), random.Range(-8.0f, 8.0f), 0});
                object.GetTransform().SetRotation(
                    Quaternion::Euler(0, 0, random.Range(0.0f, 360.0f)));
                auto& sprite = object.AddBehaviour<SpriteRenderer>();
                sprite.SetShape(shape);
                sprite.SetSize(size);
                sprite.SetColor({random.Range(0.3f, 1.0f), random.Range(0.3f, 1.0f), 0.3f, 1});
                sprite.SetSortingOrder(order + random.Range(0, 10));
            }
        };
        add(BasicShapes::CIRCLE, {0.6f, 0.6f}, 100, 260);
        add(BasicShapes::HALF_DISC, {0.6f, 0.3f}, 100, 80);
        add(GameShapes::BLADE, {1.0f, 1.0f}, 15, 20);
        add(BasicShapes::CIRCLE, {0.3f, 0.3f}, 16, 20);
        add(BasicShapes::BAR, {7.0f, 0.15f}, 0, 20);
        add(GameShapes::COIN, {0.4f, 0.4f}, 200, 20);
        add(BasicShapes::ROUNDED_RECT, {1.5f, 0.6f}, 50, 10);
        add(GameShapes::HAND, {1.0f, 1.0f}, 300, 2);
        for (int i = 0; i < 20; ++i) {
            SceneObject& object = engine->CreateObject("Label");
            object.GetTransform().SetPosition({0, -7.0f + 0.7f * static_cast<float>(i), 0});
            auto& text = object.AddBehaviour<TextMesh>();
            text.SetText("Unlock Level " + std::to_string(i + 2));
            text.SetCharacterSize(0.4f);
        }
        for (int i = 0; i < 4; ++i) {
            SceneObject& object = engine->CreateObject("Splash");
            object.GetTransform().SetPosition({-3.0f + 2.0f * static_cast<float>(i), 2, 0});
            auto& burst = object.AddBehaviour<ParticleEffect>();
            burst.SetBurstCount(12);
            burst.SetDuration(1e6f);  // keep them flying for the whole measurement
        }
        engine->Step(1.0f / 60.0f);
        DrawList list;
        Renderer::BuildDrawList(*engine, list);
        // Counted from a real list: 432 sprites, 20 labels and 4 bursts of 12 come to 500 if each
        // label and particle gives one item.
        items = list.items.size();
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    Scene scene(540, 960);
    DrawList list;
    for (auto _ : state) {
        Renderer::BuildDrawList(*scene.engine, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(scene.items);
}
BENCHMARK(BM_BuildDrawList);

// One whole frame's drawing: gather, then draw into the offscreen picture.
void BM_DrawOffscreen(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    // Multiplying first keeps the integer division exact: 540 * 16 / 9 = 960, and 1080 gives 1920.
    const int height = width * 16 / 9;
    Scene scene(width, height);
    SoftwareBackend backend(width, height, kFont);
    DrawList list;
    for (auto _ : state) {
        Renderer::BuildDrawList(*scene.engine, list);
        backend.Draw(list, Camera::Main(*scene.engine));
    }
    state.counters["items"] = static_cast<double>(scene.items);
    // The rate divides iterations by measured time, so 300 in 2 s show as 150.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawOffscreen)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
