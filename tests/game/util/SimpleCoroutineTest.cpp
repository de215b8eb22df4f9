/*
 * Drives coroutine helpers on a real engine and checks which callbacks run, with which values and
 * on which frame. The static factories return a routine that a Probe has to start;
 * SimpleCoroutine::Create gives a runner whose instance calls start routines themselves and which
 * may be destroyed when one ends. Callbacks write to local logs and counters, which the asserts
 * read after a fixed number of engine steps. A routine runs up to its first wait inside the start
 * call, so a move's first report comes before the next step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "game/util/SimpleCoroutine.h"

namespace slicefall {
namespace {

// Exact in binary, so waits of whole seconds end on a known frame.
constexpr float kFrame = 1.0f / 16.0f;

// A host for the routines built by the factories, and a witness of object destruction.
class Probe : public Behaviour {
  public:
    int* destroyed = nullptr;  // outside, since the probe goes with its object

  protected:
    // Counts only when a test has set the pointer. The int must outlive the engine, because
    // teardown destroys objects too and still writes to it.
    void OnDestroy() override {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }
};

class SimpleCoroutineTest : public ::testing::Test {
  protected:
    // Declared first because members are built in order: the object comes from this engine and the
    // probe from that object. The two references own nothing.
    Engine engine;
    SceneObject& hostObject = engine.CreateObject("Host");
    Probe& host = hostObject.AddBehaviour<Probe>();

    int Frame() { return static_cast<int>(engine.GetTime().FrameCount()); }
    void Run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(dt);
        }
    }
    bool HasRoot(const std::string& name) {
        const auto roots = engine.RootObjects();
        return std::any_of(roots.begin(), roots.end(),
                           [&](SceneObject* root) { return root->Name() == name; });
    }
};

// Logs "name+ @frame", waits the given number of frames, logs "name- @frame".
Routine Marked(Engine* engine, std::vector<std::string>* log, std::string name, int frames) {
    // Nothing here runs until the routine is started: MergeSequence gets both routines at frame 0,
    // yet with a 0.5 s delay b logs its start at frame 10. The name is taken by value to live in
    // the coroutine frame; a reference to the caller's temporary string would dangle by then.
    log->push_back(name + "+ @" + std::to_string(engine->GetTime().FrameCount()));
    for (int i = 0; i < frames; ++i) {
        co_await Wait::NextFrame();
    }
    log->push_back(name + "- @" + std::to_string(engine->GetTime().FrameCount()));
}

// The wait moves the throw into an engine step, after the start call has returned, so the error
// has to pass from a nested routine to the one awaiting it.
Routine FailsAfterAFrame() {
    co_await Wait::NextFrame();
    throw std::runtime_error("inner step failed");
}

// Each row starts one factory routine and compares every reported value, the frame of completion
// and the arguments given to the speed function. With 0.05 s a frame, speed 10 moves 0.5 per
// frame.
TEST_F(SimpleCoroutineTest, TimedMovesReportEveryFrameAndLandExactlyOnTheEnd) {
    using Make = std::function<Routine(SimpleCoroutine::FloatAction, SimpleCoroutine::Action,
                                       std::vector<float>*)>;
    struct Row {
        const char* name;
        Make make;
        std::vector<float> reports;  // the first is reported inside the start call
        int finishedAfter;           // frames after the start; -1: never
        std::vector<float> speedArgs = {};
    };
    using SC = SimpleCoroutine;
    const Row rows[] = {
        {"start equals end",
         [](auto frame, auto done, auto*) {
             // No distance means no report at all, just the completion in the start call; the
             // angle and vector moves do report the target once in this case.
             return SC::MoveTowardsEnumerator(2, 2, frame, done, 10.0f);
         },
         {},
         0},
        {"0 to 1 at 10 overshoots onto 1",
         [](auto frame, auto done, auto*) {
             return SC::MoveTowardsEnumerator(0, 1, frame, done, 10.0f);
         },
         {0.5f, 1.0f},
         1},
        {"1 down to 0",
         [](auto frame, auto done, auto*) {
             // 6 * 0.05 is 0.3 a frame downwards, so the fourth step would pass from 0.1 to -0.2
             // and is cut to 0.
             return SC::MoveTowardsEnumerator(1, 0, frame, done, 6.0f);
         },
         {0.7f, 0.4f, 0.1f, 0.0f},
         3},
        {"speed function shapes the motion",
         [](auto frame, auto done, std::vector<float>* args) {
             // The speed is asked anew for each step with the current value: 0 gives 2 (a step of
             // 0.1), 0.1 gives 4 (0.2), 0.3 gives 8 (0.4) and 0.7 gives 16 (0.8), which is cut at
             // 1.
             return SC::MoveTowardsEnumerator(0, 1, frame, done, [args](float current) {
                 args->push_back(current);
                 return 2.0f + 20.0f * current;
             });
         },
         {0.1f, 0.3f, 0.7f, 1.0f},
         3,
         {0.0f, 0.1f, 0.3f, 0.7f}},
        {"absent speed function moves at 1",
         [](auto frame, auto done, auto*) {
             return SC::MoveTowardsEnumerator(0, 0.1f, frame, done, SC::SpeedFunction{});
         },
         {0.05f, 0.1f},
         1},
        {"zero speed never arrives",
         [](auto frame, auto done, auto*) {
             // Eight reports of the start value: one from the start call and one from each of the
             // seven steps below. Zero speed does not end the routine.
             return SC::MoveTowardsEnumerator(3, 4, frame, done, 0.0f);
         },
         std::vector<float>(8, 3.0f), -1},
        {"angle 350 to 10 goes up through 360",
         [](auto frame, auto done, auto*) {
             // The short way from 350 to 10 is +20, walked at 5 a frame without wrapping, so the
             // values pass 360 and reach 370 at frame 3. One frame later the target is reported as
             // the caller gave it, 10, and the routine completes.
             return SC::MoveTowardsAngleEnumerator(350, 10, frame, done, 100.0f);
         },
         {355.0f, 360.0f, 365.0f, 370.0f, 10.0f},
         4},
        {"angle 10 to 350 goes down through 0",
         [](auto frame, auto done, auto*) {
             // Here the short way is -20: 10 falls to -10 at frame 3, then 350 is reported as
             // given.
             return SC::MoveTowardsAngleEnumerator(10, 350, frame, done, 100.0f);
         },
         {5.0f, 0.0f, -5.0f, -10.0f, 350.0f},
         4},
        {"angle a full turn away is already there",
         [](auto frame, auto done, auto*) {
             // 5 and 365 are the same direction, so nothing is left to travel and the target is
             // reported from the start call.
             return SC::MoveTowardsAngleEnumerator(5, 365, frame, done, 100.0f);
         },
         {365.0f},
         0},
        {"angle at zero speed never arrives",
         [](auto frame, auto done, auto*) {
             return SC::MoveTowardsAngleEnumerator(0, 90, frame, done, 0.0f);
         },
         std::vector<float>(8, 0.0f), -1},
    };
    for (const Row& row : rows) {
        Engine fresh;
        Probe& runner = fresh.CreateObject("R").AddBehaviour<Probe>();
        fresh.Step(0.05f);  // the first step uses this frame's time
        std::vector<float> reports;
        std::vector<float> speedArgs;
        int finishedAt = -1;
        int finishedCount = 0;
        const int startFrame = static_cast<int>(fresh.GetTime().FrameCount());
        runner.StartRoutine(
            row.make([&](float value) { reports.push_back(value); },
                     [&] {
                         ++finishedCount;
                         finishedAt = static_cast<int>(fresh.GetTime().FrameCount()) - startFrame;
                     },
                     &speedArgs));
        // Finite rows complete by frame 4, so the steps after it would show a late report or a
        // second completion.
        for (int i = 0; i < 7; ++i) {
            fresh.Step(0.05f);
        }
        SCOPED_TRACE(row.name);
        ASSERT_EQ(reports.size(), row.reports.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_NEAR(reports[i], row.reports[i], 1e-4f) << "report " << i;
        }
        EXPECT_EQ(finishedAt, row.finishedAfter);
        EXPECT_EQ(finishedCount, row.finishedAfter >= 0 ? 1 : 0);
        // The row that starts at its end has no report, and back() on an empty vector is
        // undefined.
        if (row.finishedAfter >= 0 && !reports.empty()) {
            EXPECT_EQ(reports.back(), row.reports.back());  // exactly, not merely near
        }
        ASSERT_EQ(speedArgs.size(), row.speedArgs.size());
        for (std::size_t i = 0; i < speedArgs.size(); ++i) {
            EXPECT_NEAR(speedArgs[i], row.speedArgs[i], 1e-4f);
        }
    }
}

TEST_F(SimpleCoroutineTest, LerpNormalizedRisesBelowOneThenReportsExactlyOne) {
    Run(1);
    std::vector<float> reports;
    int finished = 0;
    host.StartRoutine(SimpleCoroutine::LerpNormalizedEnumerator(
        [&](float value) { reports.push_back(value); }, [&] { ++finished; }, 3.5f, 0.0f, 1.5f));
    Run(60);
    ASSERT_GE(reports.size(), 3u);
    // The gap to 1.5 goes 1.172, 0.916, 0.715, 0.559, 0.437, so the fifth value would be 1.063; it
    // is reported as 1.
    EXPECT_EQ(reports.back(), 1.0f);
    EXPECT_EQ(finished, 1);
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_LT(reports[i], 1.0f);
        if (i > 0) {
            EXPECT_GT(reports[i], reports[i - 1]);
        }
    }
    // 1.5 - v shrinks by 1 - 3.5 * dt a frame and must fall to 0.5: five steps at 1/16 s.
    EXPECT_EQ(reports.size(), 5u);
}

TEST_F(SimpleCoroutineTest, LerpNormalizedTowardOneRunsUntilStopped) {
    Run(1);
    std::vector<float> reports;
    int finished = 0;
    // With 1 as the lerp target each step closes only 7/32 of the gap, so the value stays below 1
    // and nothing but a stop ends the routine here.
    host.StartRoutine(SimpleCoroutine::LerpNormalizedEnumerator(
        [&](float value) { reports.push_back(value); }, [&] { ++finished; }, 3.5f, 0.0f, 1.0f));
    Run(30);
    host.StopAllRoutines();
    Run(5);
    EXPECT_EQ(finished, 0);
    // One report from the start call and 30 from the steps; the five steps after the stop add
    // none.
    EXPECT_EQ(reports.size(), 31u);
    EXPECT_LT(reports.back(), 1.0f);
}

// A second game made later (whose clock has not moved) must not slow the first one's moves,
// whether the move runs on its own or nested in another routine.
TEST_F(SimpleCoroutineTest, TimedRoutinesFollowTheEngineThatRunsThem) {
    using SC = SimpleCoroutine;
    const std::function<slicefall::Routine(SC::FloatAction, SC::Action)> makers[] = {
        [](SC::FloatAction frame, SC::Action done) {
            return SC::MoveTowardsEnumerator(0.0f, 1.0f, frame, done, 10.0f);
        },
        [](SC::FloatAction frame, SC::Action done) {
            // The inner move gets no completion, so the count can rise only when the outer routine
            // ends.
            return SC::RoutineEnumerator(
                SC::MoveTowardsEnumerator(0.0f, 1.0f, frame, nullptr, 10.0f), done);
        },
        [](SC::FloatAction frame, SC::Action done) {
            return SC::LerpNormalizedEnumerator(frame, done, 100.0f, 0.0f, 2.0f);
        },
    };
    Run(1, 0.05f);
    // Never stepped, so a routine that took its time from this engine would not get to the end.
    const Engine later;
    for (const auto& make : makers) {
        std::vector<float> reports;
        int finished = 0;
        host.StartRoutine(
            make([&](float value) { reports.push_back(value); }, [&] { ++finished; }));
        Run(3, 0.05f);
        EXPECT_EQ(finished, 1);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), 1.0f);
    }
}

// Two routines of two frames each log their own frames. The pause also follows the last routine: b
// ends at 12 and the completion comes at 20. A zero or negative delay adds no frame, so b starts
// in the very step in which a ends.
TEST_F(SimpleCoroutineTest, MergeSequencePausesAfterEveryRoutine) {
    struct Row {
        float delayBetween;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        // 0.5 s is eight frames.
        {0.5f, {"a+ @0", "a- @2", "b+ @10", "b- @12", "completed @20"}},
        {0.0f, {"a+ @0", "a- @2", "b+ @2", "b- @4", "completed @4"}},
        {-1.0f, {"a+ @0", "a- @2", "b+ @2", "b- @4", "completed @4"}},
    };
    for (const Row& row : rows) {
        Engine fresh;
        Probe& runner = fresh.CreateObject("R").AddBehaviour<Probe>();
        std::vector<std::string> log;
        std::vector<Routine> routines;
        routines.push_back(Marked(&fresh, &log, "a", 2));
        routines.push_back(Marked(&fresh, &log, "b", 2));
        runner.StartRoutine(SimpleCoroutine::MergeSequence(
            std::move(routines),
            [&] { log.push_back("completed @" + std::to_string(fresh.GetTime().FrameCount())); },
            row.delayBetween));
        for (int i = 0; i < 30; ++i) {
            fresh.Step(kFrame);
        }
        EXPECT_EQ(log, row.expected) << "delay " << row.delayBetween;
    }
}

// With nothing to run there is no pause either, in spite of the 0.5 s delay. The 20 further steps
// outlast those eight frames and would reveal a late second completion.
TEST_F(SimpleCoroutineTest, EmptyMergeSequenceCompletesInsideTheStartCall) {
    int completed = 0;
    host.StartRoutine(SimpleCoroutine::MergeSequence(
        {}, [&] { ++completed; }, 0.5f));
    EXPECT_EQ(completed, 1);
    Run(20);
    EXPECT_EQ(completed, 1);
}

TEST_F(SimpleCoroutineTest, RoutineEnumeratorCompletesInTheStepTheInnerOneEnds) {
    std::vector<std::string> log;
    host.StartRoutine(SimpleCoroutine::RoutineEnumerator(Marked(&engine, &log, "inner", 3), [&] {
        log.push_back("completed @" + std::to_string(Frame()));
    }));
    Run(5);
    EXPECT_EQ(log, (std::vector<std::string>{"inner+ @0", "inner- @3", "completed @3"}));
}

// The order in each frame is terminate, then the frame call, then the wait. The third question, in
// frame 2, gets true, so that frame has no frame call and the completion follows at once.
TEST_F(SimpleCoroutineTest, CallRoutineForEveryFrameAsksTerminateBeforeEachFrameCall) {
    std::vector<std::string> log;
    int asked = 0;
    host.StartRoutine(SimpleCoroutine::CallRoutineForEveryFrameEnumerator(
        [&] {
            log.push_back("terminate?");
            return ++asked > 2;
        },
        [&] { log.push_back("frame @" + std::to_string(Frame())); },
        [&] { log.push_back("finished @" + std::to_string(Frame())); }));
    Run(5);
    EXPECT_EQ(log, (std::vector<std::string>{"terminate?", "frame @0", "terminate?", "frame @1",
                                             "terminate?", "finished @2"}));
}

// The first check comes before any step, so the completion must have run inside the call.
// Auto-destruct is off, which keeps the runner for the steps that follow.
TEST_F(SimpleCoroutineTest, AlreadyTrueTerminateFinishesInsideTheStartCall) {
    int frames = 0;
    int finished = 0;
    SimpleCoroutine& runner = SimpleCoroutine::Create(engine, &hostObject, false);
    runner.CallRoutineForEveryFrame([] { return true; }, [&] { ++frames; }, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    Run(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(frames, 0);
}

// A failing step is logged and ends the routine: no completion, and the runner stays.
TEST_F(SimpleCoroutineTest, AFailingRoutineCallsNothingAndKeepsTheRunner) {
    struct Row {
        const char* name;
        std::function<void(SimpleCoroutine&, SimpleCoroutine::Action, int*)> start;
        const char* logged;
    };
    const Row rows[] = {
        {"missing terminate",
         [](SimpleCoroutine& r, SimpleCoroutine::Action done, int* calls) {
             r.CallRoutineForEveryFrame(
                 nullptr, [calls] { ++*calls; }, done);
         },
         "the terminate action is required to run this routine"},
        {"missing condition",
         [](SimpleCoroutine& r, SimpleCoroutine::Action done, int*) { r.WaitUntil(nullptr, done); },
         "condition is required"},
        {"inner routine throws",
         [](SimpleCoroutine& r, SimpleCoroutine::Action done, int*) {
             r.Routine(FailsAfterAFrame(), done);
         },
         "inner step failed"},
        {"completion throws",
         [](SimpleCoroutine& r, SimpleCoroutine::Action done, int*) {
             // Calls done first, so the count becomes 1 before the throw and would become 2 if the
             // completion were tried again.
             r.Delay(0.0f, [done] {
                 done();
                 throw std::runtime_error("completion failed");
             });
         },
         "completion failed"},
    };
    for (const Row& row : rows) {
        Engine fresh;
        // Auto-destruct is on, yet a failed routine must not take the runner with it.
        SimpleCoroutine& runner = SimpleCoroutine::Create(fresh, nullptr, true);
        const Ref<SimpleCoroutine> ref(runner);
        int completed = 0;
        int frameCalls = 0;
        row.start(
            runner, [&] { ++completed; }, &frameCalls);
        for (int i = 0; i < 4; ++i) {
            fresh.Step(kFrame);
        }
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fresh.GetLog().Count(row.logged), 1u);
        EXPECT_EQ(frameCalls, 0);
        // The throwing completion ran its own first half; nothing ran twice.
        EXPECT_EQ(completed, std::string(row.name) == "completion throws" ? 1 : 0);
        EXPECT_TRUE(ref);
        EXPECT_EQ(fresh.Routines().RunningCount(), 0u);
    }
}

// IsMineSceneObject tells whether the runner made its own object. With auto-destruct this decides
// what goes at the end: the whole object if it did, just the runner component if the object was
// given.
TEST_F(SimpleCoroutineTest, CreateUsesALiveObjectOrMakesItsOwn) {
    SimpleCoroutine& onHost = SimpleCoroutine::Create(engine, &hostObject, true);
    EXPECT_EQ(&onHost.Object(), &hostObject);
    EXPECT_FALSE(onHost.IsMineSceneObject());
    EXPECT_TRUE(onHost.AutoDestruct());

    SimpleCoroutine& own = SimpleCoroutine::Create(engine, nullptr, false);
    EXPECT_EQ(own.Object().Name(), "SimpleCoroutine");
    EXPECT_TRUE(own.IsMineSceneObject());
    EXPECT_FALSE(own.AutoDestruct());

    // A destroyed object is kept in memory until the frame ends, but it is no host any more.
    SceneObject& doomed = engine.CreateObject("Doomed");
    engine.DestroyAtOnce(doomed);
    SimpleCoroutine& fallback = SimpleCoroutine::Create(engine, &doomed, true);
    EXPECT_NE(&fallback.Object(), &doomed);
    EXPECT_TRUE(fallback.IsMineSceneObject());
}

// Create(nothing, true) then Delay(d, f): f after d seconds of game time, then the runner's
// object goes; the time scale stretches or freezes the wait.
TEST_F(SimpleCoroutineTest, DelayOnAnOwnAutoDestructRunner) {
    struct Row {
        float delay;
        float timeScale;
        int calledAt;  // -1: not within 100 frames
    };
    // At scale 3 a frame adds 3/16 s: five frames give 0.9375 and the sixth 1.125, so the call
    // comes at 6. A zero or negative delay still waits for the next frame.
    const Row rows[] = {
        {1.0f, 1.0f, 16}, {1.0f, 3.0f, 6}, {1.0f, 0.0f, -1}, {0.0f, 1.0f, 1}, {-2.0f, 1.0f, 1},
    };
    for (const Row& row : rows) {
        Engine fresh;
        fresh.GetTime().SetTimeScale(row.timeScale);
        SimpleCoroutine& runner = SimpleCoroutine::Create(fresh, nullptr, true);
        // Turns false when the object is destroyed, so it can be tested after the runner reference
        // has become unusable.
        const Ref<SceneObject> object(runner.Object());
        int calledAt = -1;
        int calls = 0;
        bool objectAliveInCallback = false;
        runner.Delay(row.delay, [&] {
            ++calls;
            calledAt = static_cast<int>(fresh.GetTime().FrameCount());
            objectAliveInCallback = static_cast<bool>(object);
        });
        for (int i = 0; i < 100 && calls == 0; ++i) {
            fresh.Step(kFrame);
        }
        fresh.Step(kFrame);
        SCOPED_TRACE("delay " + std::to_string(row.delay) + " scale " +
                     std::to_string(row.timeScale));
        EXPECT_EQ(calledAt, row.calledAt);
        const auto roots = fresh.RootObjects();
        const bool listed = std::any_of(roots.begin(), roots.end(), [](SceneObject* root) {
            return root->Name() == "SimpleCoroutine";
        });
        if (row.calledAt >= 0) {
            EXPECT_EQ(calls, 1);
            // Callback first, destruction second: the completion may still use the runner's
            // object.
            EXPECT_TRUE(objectAliveInCallback);
            EXPECT_FALSE(object);
            EXPECT_FALSE(listed);
        } else {
            EXPECT_EQ(calls, 0);
            EXPECT_TRUE(object);
            EXPECT_TRUE(listed);
        }
    }
}

// The condition is true at once, so completion and destruction both happen inside WaitUntil,
// before any step. From then on the runner reference must not be used; only the Ref is.
TEST_F(SimpleCoroutineTest, AnOwnAutoDestructRunnerGoesAtOnceNotAtTheEndOfTheFrame) {
    SimpleCoroutine& runner = SimpleCoroutine::Create(engine, nullptr, true);
    const Ref<SceneObject> object(runner.Object());
    int completed = 0;
    runner.WaitUntil([] { return true; }, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(HasRoot("SimpleCoroutine"));
    Run(2);
    EXPECT_EQ(completed, 1);
}

// The first delay ends at frame 8 and takes the runner with it, so the second, due at frame 16, is
// dropped without its completion though 40 frames pass.
TEST_F(SimpleCoroutineTest, DestroyingTheRunnerEndsItsOtherRoutines) {
    SimpleCoroutine& runner = SimpleCoroutine::Create(engine, nullptr, true);
    int first = 0;
    int second = 0;
    runner.Delay(0.5f, [&] { ++first; });
    runner.Delay(1.0f, [&] { ++second; });
    Run(40);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(SimpleCoroutineTest, ARunnerWithoutAutoDestructStaysAndHostsMore) {
    SimpleCoroutine& runner = SimpleCoroutine::Create(engine, nullptr, false);
    const Ref<SimpleCoroutine> ref(runner);
    int calls = 0;
    runner.Delay(0.25f, [&] { ++calls; });
    Run(4);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(ref);
    // The frame is 4 here, so the condition holds at frame 6, within the next three steps, while
    // the 10 s delay needs 160 frames and is still waiting when the stop comes.
    runner.WaitUntil([&] { return Frame() >= 6; }, [&] { ++calls; });
    runner.Delay(10.0f, [&] { ++calls; });
    Run(3);
    EXPECT_EQ(calls, 2);
    runner.StopRoutineManually();
    // Longer than the 157 frames the stopped delay had left, so a surviving wait would have fired.
    Run(200);
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(ref);
    // Stopping once does not spoil the routines started after it.
    runner.Delay(0.0f, [&] { ++calls; });
    Run(1);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(HasRoot("SimpleCoroutine"));
}

// However a routine of an instance operation ends, its completion runs at most once, and the
// runner goes at most once and only when it auto-destructs.
TEST_F(SimpleCoroutineTest, EveryRouteCompletesOnceAndDestroysOnce) {
    // How the routine ends: by itself, by a stop before the last step, by a stop inside the
    // terminate call, or by a stop or FinishAndDestroy from within the completion.
    enum class Route { Normal, StopBefore, StopInLastStep, StopInCompletion, FinishInCompletion };
    struct Row {
        const char* name;
        Route route;
        int completions;
    };
    const Row rows[] = {
        {"ends normally", Route::Normal, 1},
        {"stopped before the end", Route::StopBefore, 0},
        {"stopped inside its last step", Route::StopInLastStep, 0},
        {"completion stops the runner", Route::StopInCompletion, 1},
        {"completion finishes the runner", Route::FinishInCompletion, 1},
    };
    for (const Row& row : rows) {
        for (const bool autoDestruct : {true, false}) {
            for (const bool ownObject : {true, false}) {
                int destroyed = 0;  // before the engine, whose teardown still counts
                Engine fresh;
                SceneObject& given = fresh.CreateObject("Given");
                Probe& givenProbe = given.AddBehaviour<Probe>();
                SimpleCoroutine& runner =
                    SimpleCoroutine::Create(fresh, ownObject ? nullptr : &given, autoDestruct);
                SceneObject& runnerObject = runner.Object();
                Probe& probe = ownObject ? runnerObject.AddBehaviour<Probe>() : givenProbe;
                probe.destroyed = &destroyed;
                const Ref<SimpleCoroutine> ref(runner);
                const Ref<SceneObject> objectRef(runnerObject);
                int completions = 0;
                int frames = 0;
                // frames is 1 after the start call and 2 after the first step, so the second step
                // is where this returns true.
                auto terminate = [&] {
                    if (frames < 2) {
                        return false;
                    }
                    if (row.route == Route::StopInLastStep) {
                        // Goes through ref, since the runner may be destroyed by such calls. True
                        // is still returned afterwards, and the completion must not run all the
                        // same.
                        ref->StopRoutineManually();
                    }
                    return true;
                };
                auto completed = [&] {
                    ++completions;
                    if (row.route == Route::StopInCompletion) {
                        ref->StopRoutineManually();
                    } else if (row.route == Route::FinishInCompletion) {
                        // Ends the runner from inside its own completion; neither the completion
                        // nor the destruction may then happen a second time.
                        ref->FinishAndDestroy(nullptr);
                    }
                };
                runner.CallRoutineForEveryFrame(
                    terminate, [&] { ++frames; }, completed);
                fresh.Step(kFrame);
                if (row.route == Route::StopBefore) {
                    // One step has run and two frame calls are done, so the routine is waiting and
                    // terminate has not yet said true.
                    ref->StopRoutineManually();
                }
                for (int i = 0; i < 5; ++i) {
                    fresh.Step(kFrame);
                }
                SCOPED_TRACE(std::string(row.name) + (autoDestruct ? ", auto" : ", kept") +
                             (ownObject ? ", own object" : ", given object"));
                EXPECT_EQ(completions, row.completions);
                // A stop counts as an end too: an auto-destructing runner goes even when no
                // completion ran.
                EXPECT_EQ(static_cast<bool>(ref), !autoDestruct);
                EXPECT_EQ(static_cast<bool>(objectRef), !(autoDestruct && ownObject));
                if (autoDestruct && ownObject) {
                    EXPECT_EQ(destroyed, 1);
                } else {
                    EXPECT_EQ(destroyed, 0);
                    // The object survives in these cases, so it may be read; only the runner
                    // component is gone if auto-destruct is on.
                    EXPECT_EQ(runnerObject.GetBehaviour<SimpleCoroutine>() != nullptr,
                              !autoDestruct);
                }
                EXPECT_EQ(fresh.Routines().RunningCount(), 0u);
            }
        }
    }
}

TEST_F(SimpleCoroutineTest, VectorMoveReportsPointsAlongTheSegment) {
    engine.Step(0.05f);
    SimpleCoroutine& runner = SimpleCoroutine::Create(engine, &hostObject, false);
    std::vector<Vector3> points;
    int finished = 0;
    // Length 5 at speed 50: half the way in a 0.05 s frame.
    runner.MoveTowards(
        Vector3{1, 1, 0}, Vector3{4, 5, 0}, [&](Vector3 p) { points.push_back(p); },
        [&] { ++finished; }, 50.0f);
    Run(3, 0.05f);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, 2.5f, 1e-5f);
    EXPECT_NEAR(points[0].y, 3.0f, 1e-5f);
    EXPECT_EQ(points[1], (Vector3{4, 5, 0}));
    EXPECT_EQ(finished, 1);

    // Nothing to travel: one report of the point, whatever the speed.
    points.clear();
    runner.MoveTowards(
        Vector3{2, 2, 0}, Vector3{2, 2, 0}, [&](Vector3 p) { points.push_back(p); },
        [&] { ++finished; }, 0.0f);
    Run(3, 0.05f);
    EXPECT_EQ(points, (std::vector<Vector3>{{2, 2, 0}}));
    EXPECT_EQ(finished, 2);
}

TEST_F(SimpleCoroutineTest, RotationMoveInterpolatesAndEndsOnTheTarget) {
    engine.Step(0.05f);
    SimpleCoroutine& runner = SimpleCoroutine::Create(engine, &hostObject, false);
    std::vector<float> degrees;
    int finished = 0;
    // 10 * 0.05 s is half of the way in a frame, hence 45 then 90 degrees; read as degrees per
    // second, the same speed would turn only half a degree.
    runner.MoveTowards(
        Quaternion::Identity(), Quaternion::Euler(0, 0, 90),
        [&](Quaternion q) { degrees.push_back(q.ZDegrees()); }, [&] { ++finished; }, 10.0f);
    Run(3, 0.05f);
    ASSERT_EQ(degrees.size(), 2u);
    EXPECT_NEAR(degrees[0], 45.0f, 1e-3f);
    EXPECT_NEAR(degrees[1], 90.0f, 1e-3f);
    EXPECT_EQ(finished, 1);
}

TEST_F(SimpleCoroutineTest, InstanceMovesAndLerpFinishThroughTheRunner) {
    engine.Step(0.05f);
    std::vector<std::string> log;
    SimpleCoroutine& a = SimpleCoroutine::Create(engine, nullptr, true);
    const Ref<SimpleCoroutine> aRef(a);
    a.MoveTowards(
        0.0f, 1.0f, nullptr, [&] { log.push_back("float"); }, 10.0f);
    SimpleCoroutine& b = SimpleCoroutine::Create(engine, nullptr, true);
    const Ref<SimpleCoroutine> bRef(b);
    // 400 * 0.05 covers the whole 20 degrees in the start call, and the completion comes with the
    // report of 10 in the next step.
    b.MoveTowardsAngle(
        350.0f, 10.0f, nullptr, [&] { log.push_back("angle"); }, 400.0f);
    SimpleCoroutine& c = SimpleCoroutine::Create(engine, nullptr, true);
    const Ref<SimpleCoroutine> cRef(c);
    // The gap to 2 shrinks to 0.7 of itself each step: 1.4, then 0.98, so 1 is passed at the
    // second.
    c.LerpNormalized(
        nullptr, [&] { log.push_back("lerp"); }, 6.0f, 0.0f, 2.0f);
    Run(3, 0.05f);
    // All three finish in the first step after the start, so the log order is the order in which
    // they were started.
    EXPECT_EQ(log, (std::vector<std::string>{"float", "angle", "lerp"}));
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(cRef);
}

}  // namespace
}  // namespace slicefall
