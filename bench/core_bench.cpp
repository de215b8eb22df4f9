// Per-frame cost of the engine core: 10,000 behaviours of four kinds, each with a per-frame
// step and one waiting routine, against plain loops of virtual calls over the same objects.
// "ratio" sets the engine's frame against loops that do the same work by hand: the per-frame
// step, then each object's wait (a step every frame, a time compared, a condition asked), then
// the end-of-frame steps. "ratio_tick_only" sets it against the per-frame step alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/scene/Engine.h"

namespace slicefall {
namespace {

// Both benchmarks build a Scene, which owns the engine and keeps a Tickable pointer to each worker
// in creation order. The engine drives the workers through OnFrame and their suspended routines,
// while the hand loops call Tick, Wake and LateWake on the same objects, so both sides touch the
// same memory. BM_EngineFrame times the engine first and the loops afterwards on one scene, and
// brings each cost down to one worker before dividing them.
constexpr int kBehaviours = 10000;
constexpr float kFrame = 1.0f / 60.0f;

struct Tickable {
    virtual ~Tickable() = default;
    virtual void Tick() = 0;
    // What the object's routine does this frame, written by hand.
    virtual void Wake(double now) = 0;
    virtual void LateWake() = 0;
};

// Kind picks the wait at compile time: 0 for every frame, 1 for a due time, 2 for a condition, 3
// for the end of the frame. The other branches are dropped, so Wake on kind 3 is an empty virtual
// call.
template <int Kind>
class Worker : public Behaviour, public Tickable {
  public:
    void Tick() override { benchmark::DoNotOptimize(++_ticks); }
    void Wake(double now) override {
        if constexpr (Kind == 0) {
            benchmark::DoNotOptimize(++_steps);
        } else if constexpr (Kind == 1) {
            // The loop's clock ends at 1999 / 60, about 33 s, far below 1e6, so the comparison is
            // paid for but the step is not taken.
            if (now >= _due) {
                benchmark::DoNotOptimize(++_steps);
            }
        } else if constexpr (Kind == 2) {
            // flag stays false throughout, so the cost is the test alone, as it is for the
            // routine's Until.
            if (flag) {
                benchmark::DoNotOptimize(++_steps);
            }
        }
    }
    void LateWake() override {
        if constexpr (Kind == 3) {
            benchmark::DoNotOptimize(++_steps);
        }
    }
    bool flag = false;

  protected:
    void OnStart() override { StartRoutine(Waiting(this)); }
    void OnFrame() override { Tick(); }

  private:
    // self is copied into the coroutine's frame. The endless loop begins a new wait as soon as one
    // is over, so the routine never runs to its end.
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
    int _steps = 0;
    // Has to match the seconds given to Wait::Seconds, or the hand loop would wake at another time
    // than the routine.
    double _due = 1e6;
};

struct Scene {
    Engine engine;
    std::vector<Tickable*> tickables;

    Scene() {
        for (int i = 0; i < kBehaviours; ++i) {
            SceneObject& object = engine.CreateObject("Worker");
            // Gives 2,500 workers of each kind, interleaved so that neighbouring calls in a loop
            // go to different overrides.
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

    // Walks all objects once per phase instead of making three calls per object, so every Wake is
    // done before the first LateWake.
    void SameWorkLoop(double now) {
        PlainLoop();
        for (Tickable* tickable : tickables) {
            tickable->Wake(now);
        }
        for (Tickable* tickable : tickables) {
            tickable->LateWake();
        }
    }
};

template <class Loop>
double NanosPerObject(Loop loop) {
    // 2,000 passes over 10,000 objects make 20 million visits: 0.1 s elapsed comes out as 5 ns per
    // object.
    constexpr int kPasses = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPasses; ++i) {
        loop(i);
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
    const double plain = NanosPerObject([&](int) { scene.PlainLoop(); });
    // The pass number stands in for the frame number, so pass 60 asks the waits at about 1 s.
    const double sameWork =
        NanosPerObject([&](int pass) { scene.SameWorkLoop(pass * static_cast<double>(kFrame)); });
    state.counters["ns_per_behaviour"] = perBehaviour;
    state.counters["plain_virtual_ns"] = plain;
    state.counters["same_work_ns"] = sameWork;
    state.counters["ratio"] = perBehaviour / sameWork;
    state.counters["ratio_tick_only"] = perBehaviour / plain;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.PlainLoop();
        benchmark::ClobberMemory();
    }
    // The objects are multiplied by the iterations and divided by the time, then inverted, which
    // turns objects per time into time per object.
    state.counters["ns_per_object"] = benchmark::Counter(
        kBehaviours, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
