/*
 * Checks on which frame, and in which order within it, a suspended routine is resumed, and what
 * ends it early. Small coroutines run up to their first wait when started on a recorder, then
 * write to the journal as the engine is stepped. Recorder lines land in the same journal, so some
 * tests use them to place a resume among the hooks and others erase them by their first letter.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/Engine.h"
#include "support/Frame.h"
#include "support/Journal.h"

namespace slicefall::testing {
namespace {

class Routines : public ::testing::Test {
  protected:
    Journal journal;
    Engine engine;
    // Built from the two members above, so it must stay declared after them.
    Recorder& host = engine.CreateObject("Host").AddBehaviour<Recorder>(journal, "Host");

    int FrameNow() { return static_cast<int>(engine.GetTime().FrameCount()); }
    void Run(int frames) { RunFrames(engine, frames); }
};

// A wait object that counts how often it was asked.
struct CountingWait : WaitObject {
    int asked = 0;
    int keepFor = 0;
    // With keepFor at 2 the first two questions answer true and the third false, so the routine
    // resumes when asked the third time.
    bool KeepWaiting() override { return ++asked <= keepFor; }
};

// The arguments are copied into the coroutine frame, so the journal and engine behind the pointers
// must outlive the routine. The wait is passed by value and moved, as it is used once.
Routine Marks(Journal* journal, Engine* engine, Wait::Awaiter wait) {
    journal->Add("before @" + std::to_string(engine->GetTime().FrameCount()));
    co_await std::move(wait);
    journal->Add("after @" + std::to_string(engine->GetTime().FrameCount()));
}

TEST_F(Routines, EachWaitResumesNoEarlierThanItsFrame) {
    struct Row {
        const char* name;
        Wait::Awaiter wait;
        std::vector<std::string> expected;
    };
    auto counting = std::make_shared<CountingWait>();
    counting->keepFor = 2;
    // Frame 0 is the time before any step, where a routine runs up to its wait. Zero and negative
    // delays, like conditions already true, still cost one frame.
    Row rows[] = {
        {"next frame", Wait::NextFrame(), {"before @0", "after @1"}},
        {"zero seconds", Wait::Seconds(0.0f), {"before @0", "after @1"}},
        {"negative seconds", Wait::Seconds(-1.0f), {"before @0", "after @1"}},
        {"0.1 seconds", Wait::Seconds(0.1f), {"before @0", "after @6"}},
        {"end of frame", Wait::EndOfFrame(), {"before @0", "after @1"}},
        {"condition already true", Wait::Until([] { return true; }), {"before @0", "after @1"}},
        {"wait object kept twice", Wait::For(counting), {"before @0", "after @3"}},
    };
    for (Row& row : rows) {
        journal.lines.clear();
        // A new engine per row starts the frame count at 0 again, so the rows do not depend on
        // each other.
        Engine fresh;
        Recorder& r = fresh.CreateObject("R").AddBehaviour<Recorder>(journal, "R");
        r.StartRoutine(Marks(&journal, &fresh, std::move(row.wait)));
        for (int i = 0; i < 8; ++i) {
            fresh.Step(kFrame);
        }
        std::erase_if(journal.lines, [](const std::string& line) { return line[0] == 'R'; });
        EXPECT_EQ(journal.lines, row.expected) << row.name;
    }
    EXPECT_EQ(counting->asked, 3);  // first asked on frame 1, not in frame 0
}

TEST_F(Routines, EndOfFrameComesAfterTheAfterFrameStep) {
    // Gets Start and the first frame out of the way, so that after the clear only frame 2 is left
    // in the journal.
    Run(1);
    journal.lines.clear();
    host.onFrame = [this](Recorder& self) {
        if (FrameNow() == 2) {
            self.StartRoutine(Marks(&journal, &engine, Wait::EndOfFrame()));
        }
    };
    Run(1);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Host.Frame", "before @2", "Host.After", "after @2"}));
}

// The routine begins waiting inside the frame hook of frame 1, before that frame is over. "Next
// frame" must still mean frame 2.
TEST_F(Routines, ARoutineStartedInAStepIsNotResumedInTheSameFrame) {
    host.onFrame = [this](Recorder& self) {
        if (FrameNow() == 1) {
            self.StartRoutine(Marks(&journal, &engine, Wait::NextFrame()));
        }
    };
    Run(2);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "after @2"), 1);
}

// Name and waits are taken by value because the routine outlives the call; references to a
// caller's temporaries would dangle after the first suspension.
Routine Names(Journal* journal, std::string name, std::vector<Wait::Awaiter> waits) {
    for (Wait::Awaiter& wait : waits) {
        co_await std::move(wait);
        journal->Add(name);
    }
}

// All four come due on frame 3: 0.04 s lies between two frames (0.033 s) and three (0.05 s), and
// the third routine has waited three times. The first began its current wait after the fourth
// began its own, yet resumes before it, so the order is that of StartRoutine and not of the latest
// wait.
TEST_F(Routines, RoutinesDueTogetherResumeInTheOrderTheyStartedWhateverTheyWaitFor) {
    bool open = false;
    std::vector<Wait::Awaiter> first;
    first.push_back(Wait::EndOfFrame());  // then waits every frame, behind later starters
    first.push_back(Wait::Until([&open] { return open; }));
    std::vector<Wait::Awaiter> second;
    second.push_back(Wait::Seconds(0.04f));  // due on frame 3
    std::vector<Wait::Awaiter> third;
    third.push_back(Wait::NextFrame());
    third.push_back(Wait::NextFrame());
    third.push_back(Wait::NextFrame());
    std::vector<Wait::Awaiter> fourth;
    fourth.push_back(Wait::Until([&open] { return open; }));
    host.StartRoutine(Names(&journal, "first", std::move(first)));
    host.StartRoutine(Names(&journal, "second", std::move(second)));
    host.StartRoutine(Names(&journal, "third", std::move(third)));
    host.StartRoutine(Names(&journal, "fourth", std::move(fourth)));
    Run(1);  // first's end of frame
    Run(1);
    journal.lines.clear();
    open = true;
    Run(1);  // frame 3: all four are due in the same pass
    std::erase_if(journal.lines, [](const std::string& line) { return line[0] == 'H'; });
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

Routine DestroysItsHost(Journal* journal, Engine* engine, Ref<Recorder> self) {
    co_await Wait::NextFrame();
    // Ends the routine that is executing this very line. The coroutine frame must stay valid up to
    // the next co_await, since the line below still reads its journal pointer; after that it is
    // not resumed.
    engine->DestroyAtOnce(self->Object());
    journal->Add("rest of the step still runs");
    co_await Wait::NextFrame();
    journal->Add("never");
}

TEST_F(Routines, KillingARoutineFromInsideItsOwnStep) {
    const RoutineHandle handle = host.StartRoutine(DestroysItsHost(&journal, &engine, &host));
    EXPECT_TRUE(handle.IsRunning());
    Run(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "rest of the step still runs"),
              1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "never"), 0);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

Routine Forever(Journal* journal, std::string label) {
    for (;;) {
        co_await Wait::NextFrame();
        journal->Add(label);
    }
}

// Frame 1 writes a and b, frame 2 only b once a is stopped, and frame 3 nothing, which gives a, b,
// b.
TEST_F(Routines, StoppingOneOrAllRoutinesOfAHost) {
    const RoutineHandle a = host.StartRoutine(Forever(&journal, "a"));
    host.StartRoutine(Forever(&journal, "b"));
    Run(1);
    host.StopRoutine(a);
    Run(1);
    host.StopAllRoutines();
    Run(1);
    std::erase_if(journal.lines, [](const std::string& line) { return line[0] == 'H'; });
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a", "b", "b"}));
}

Routine FailsInside() {
    co_await Wait::NextFrame();
    throw std::runtime_error("inner failure");
}

Routine CatchesInner(Journal* journal) {
    try {
        // The inner routine throws a frame later, when this one is suspended, and the exception
        // comes out of the co_await as if from a plain call.
        co_await FailsInside();
    } catch (const std::runtime_error& e) {
        journal->Add(std::string("caught ") + e.what());
    }
    // Not caught this time, so it ends the outer routine and reaches the log. The caught one does
    // not, hence a count of 1.
    co_await FailsInside();
    journal->Add("never");
}

TEST_F(Routines, AnInnerRoutinesExceptionReachesTheOuterOne) {
    host.StartRoutine(CatchesInner(&journal));
    Run(4);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "caught inner failure"), 1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "never"), 0);
    EXPECT_EQ(engine.GetLog().Count("inner failure"), 1u);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

// The real delta is clamped first and scaled afterwards, so the game delta may exceed the maximum.
// A negative delta counts as 0 and leaves the game time at the 0.2 s of the first step.
TEST_F(Routines, LongRealFramesAreClampedAndTheUnscaledDeltaKept) {
    engine.GetTime().SetTimeScale(2.0f);
    engine.Step(5.0f);
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), Time::DEFAULT_MAX_REAL_DELTA);
    EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), 2.0f * Time::DEFAULT_MAX_REAL_DELTA);
    engine.Step(-1.0f);
    EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), 0.0f);
    EXPECT_NEAR(engine.GetTime().GameTime(), 0.2, 1e-6);
}

}  // namespace
}  // namespace slicefall::testing
