// Per-frame cost of the engine core: 10,000 behaviours of four kinds, each with a per-frame
// step and one waiting routine, against a plain loop of virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/scene/Engine.h"

namespace slicefall {
namespace {

constexpr int kBehaviours = 10000;
constexpr float kFrame = 1.0f / 60.0f;

struct Tickable {
    virtual ~Tickable() = default;
    virtual void Tick() = 0;
};

template <int Kind>
class Worker : public Behaviour, public Tickable {
  public:
    void Tick() override { benchmark::DoNotOptimize(++_ticks); }
    bool flag = false;

  protected:
    void OnStart() override { StartRoutine(Waiting(this)); }
    void OnFrame() override { Tick(); }

  private:
    static Routine Waiting(Worker* self) {
        for (;;) {
            if constexpr (Kind == 0) {
                co_await Wait::NextFrame();
            } else if constexpr (Kind == 1) {
                co_await Wait::Seconds(1e6f);
            } else if constexpr (Kind == 2) {
                co_await Wait::Until([self] { return self->flag; });
            } else {
                co_await Wait::EndOfFrame();
            }
        }
    }
    int _ticks = 0;
};

struct Scene {
    Engine engine;
    std::vector<Tickable*> tickables;

    Scene() {
        for (int i = 0; i < kBehaviours; ++i) {
            SceneObject& object = engine.CreateObject("Worker");
            switch (i % 4) {
                case 0:
                    tickables.push_back(&object.AddBehaviour<Worker<0>>());
                    break;
                case 1:
                    tickables.push_back(&object.AddBehaviour<Worker<1>>());
                    break;
                case 2:
                    tickables.push_back(&object.AddBehaviour<Worker<2>>());
                    break;
                default:
                    tickables.push_back(&object.AddBehaviour<Worker<3>>());
                    break;
            }
        }
        engine.Step(kFrame);  // first frame starts every routine
    }

    void PlainLoop() {
        for (Tickable* tickable : tickables) {
            tickable->Tick();
        }
    }
};

double PlainLoopNanosPerObject(Scene& scene) {
    constexpr int kPasses = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPasses; ++i) {
        scene.PlainLoop();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / (kPasses * static_cast<double>(kBehaviours));
}

void BM_EngineFrame(benchmark::State& state) {
    Scene scene;
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        scene.engine.Step(kFrame);
        ++frames;
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    const double perBehaviour = elapsed.count() / (static_cast<double>(frames) * kBehaviours);
    const double plain = PlainLoopNanosPerObject(scene);
    state.counters["ns_per_behaviour"] = perBehaviour;
    state.counters["plain_virtual_ns"] = plain;
    state.counters["ratio"] = perBehaviour / plain;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.PlainLoop();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        kBehaviours, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
