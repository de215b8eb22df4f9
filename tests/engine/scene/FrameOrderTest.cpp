/*
 * Pins down the exact order in which one engine frame calls behaviours and resumes their
 * coroutines. Each case builds a small scene, runs some frames, and has recorders and routines
 * write to a journal that is compared line by line, teardown included. Within a frame the order is
 * Start, Frame, resumed routines, After, then deferred destruction.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/Engine.h"
#include "support/Frame.h"
#include "support/Journal.h"

namespace slicefall::testing {
namespace {

// Logs when its coroutine frame is freed, so a test can see a routine end for good.
struct FrameGuard {
    // Must outlive the coroutine frame, so the tests declare the journal ahead of the engine.
    Journal* journal;
    std::string label;
    // Runs when the routine finishes and also when its frame is destroyed in mid-wait, so it
    // covers both endings.
    ~FrameGuard() { journal->Add(label + " freed"); }
};

Routine Inner(Journal* journal) {
    journal->Add("inner begins");
    co_await Wait::NextFrame();
    journal->Add("inner ends");
}

// Awaiting the inner routine runs it at once up to its first wait. When it ends, the outer one
// goes on in the same frame, not one later.
Routine Outer(Journal* journal) {
    journal->Add("outer begins");
    co_await Inner(journal);
    journal->Add("outer resumes");
    co_await Wait::NextFrame();
    journal->Add("outer ends");
}

Routine WaitsOneSecond(Journal* journal) {
    // A local of the coroutine, so it lives exactly as long as the coroutine's frame.
    FrameGuard guard{journal, "waiter"};
    journal->Add("waiting");
    co_await Wait::Seconds(1.0f);
    journal->Add("waited");
}

Routine Throws(Journal* journal) {
    journal->Add("about to throw");
    // Waiting first makes the exception come up while the engine resumes routines, not inside the
    // call that starts this one.
    co_await Wait::NextFrame();
    throw std::runtime_error("boom");
}

// Never ends by itself, so its last tick shows when it was stopped. The label is taken by value
// because the coroutine outlives the string it was called with.
Routine Ticks(Journal* journal, std::string label) {
    for (;;) {
        journal->Add(label);
        co_await Wait::NextFrame();
    }
}

// Setup runs before the first frame, so lines from creation and from the start of a routine come
// ahead of "#1".
struct FrameOrderCase {
    const char* name;
    int frames;
    float timeScale;
    std::function<void(Engine&, Journal&)> setup;
    std::vector<std::string> expected;  // "#n" marks frame n, "#end" the engine's teardown
    const char* loggedError = nullptr;  // must appear in the log exactly once
};

// GoogleTest picks this up to print a failing case by name instead of dumping its bytes.
void PrintTo(const FrameOrderCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses the label as object name and journal label alike. The engine owns the recorder, so the
// reference is good only until the object is destroyed.
Recorder& Add(Engine& engine, Journal& journal, const std::string& label) {
    return engine.CreateObject(label).AddBehaviour<Recorder>(journal, label);
}

// Returns the number of the frame that is running, counting from 1.
int FrameOf(Recorder& r) {
    return static_cast<int>(r.GetEngine().GetTime().FrameCount());
}

const FrameOrderCase kCases[] = {
    {"destroy during a per-frame step",
     2,
     1.0f,
     [](Engine& engine, Journal& journal) {
         Recorder& a = Add(engine, journal, "A");
         Recorder& b = Add(engine, journal, "B");
         Ref<Recorder> target = &b;
         a.onFrame = [target, &engine](Recorder& self) {
             if (FrameOf(self) == 1) {
                 // B loses its Frame and After at once, but its Disable and Destroy wait for the
                 // end of the frame, behind A.After.
                 engine.Destroy(target->Object());
             }
         };
     },
     {"A.Create", "A.Enable", "B.Create", "B.Enable",                              //
      "#1", "A.Start", "B.Start", "A.Frame", "A.After", "B.Disable", "B.Destroy",  //
      "#2", "A.Frame", "A.After", "#end", "A.Quit", "A.Disable", "A.Destroy"}},
    {"create during a callback",
     2,
     1.0f,
     [](Engine& engine, Journal& journal) {
         Recorder& a = Add(engine, journal, "A");
         a.onFrame = [&engine, &journal](Recorder& self) {
             // Limited to the first frame, or each frame would add another C. Create and Enable
             // come at once; Start, Frame and After wait for frame 2.
             if (FrameOf(self) == 1) {
                 Add(engine, journal, "C");
             }
         };
     },
     {"A.Create", "A.Enable",                                                  //
      "#1",       "A.Start",  "A.Frame", "C.Create",  "C.Enable",  "A.After",  //
      "#2",       "C.Start",  "A.Frame", "C.Frame",   "A.After",   "C.After",  //
      "#end",     "A.Quit",   "C.Quit",  "A.Disable", "A.Destroy", "C.Disable", "C.Destroy"}},
    {"disable then enable inside one frame",
     2,
     1.0f,
     [](Engine& engine, Journal& journal) {
         Recorder& a = Add(engine, journal, "A");
         Recorder& b = Add(engine, journal, "B");
         // Runs to its first wait right here, which puts one "tick" ahead of "#1".
         b.StartRoutine(Ticks(&journal, "tick"));
         Ref<Recorder> target = &b;
         a.onFrame = [target](Recorder& self) {
             if (FrameOf(self) == 1) {
                 // Switching off and on leaves B in the running frame: it still gets Frame and
                 // After, and Start is not repeated.
                 target->SetEnabled(false);
                 target->SetEnabled(true);
             }
         };
     },
     // The routine ended with the disabling and does not come back with the enabling.
     {"A.Create", "A.Enable", "B.Create", "B.Enable",  "tick",  //
      "#1",       "A.Start",  "B.Start",  "A.Frame",   "B.Disable", "B.Enable",  "B.Frame",
      "A.After",
      "B.After",                                                   //
      "#2",       "A.Frame",  "B.Frame",  "A.After",   "B.After",  //
      "#end",     "A.Quit",   "B.Quit",   "A.Disable", "A.Destroy", "B.Disable", "B.Destroy"}},
    {"a nested routine that completes",
     3,
     1.0f,
     [](Engine& engine, Journal& journal) {
         // Three frames for two waits: the last one shows that a finished routine is not resumed
         // again.
         Add(engine, journal, "A").StartRoutine(Outer(&journal));
     },
     {"A.Create", "A.Enable", "outer begins", "inner begins",                              //
      "#1",       "A.Start",  "A.Frame",      "inner ends",   "outer resumes", "A.After",  //
      "#2",       "A.Frame",  "outer ends",   "A.After",                                   //
      "#3",       "A.Frame",  "A.After",      "#end",         "A.Quit",        "A.Disable",
      "A.Destroy"}},
    {"a routine whose host is destroyed while it waits",
     2,
     1.0f,
     [](Engine& engine, Journal& journal) {
         Recorder& a = Add(engine, journal, "A");
         a.StartRoutine(WaitsOneSecond(&journal));
         a.onFrame = [&engine](Recorder& self) {
             if (FrameOf(self) == 1) {
                 // The waiter's frame is freed before A.Disable, and A gets no After. Frame 2 is
                 // empty and no Quit follows, as no object is left.
                 engine.Destroy(self.Object());
             }
         };
     },
     {"A.Create", "A.Enable", "waiting",                                     //
      "#1", "A.Start", "A.Frame", "waiter freed", "A.Disable", "A.Destroy",  //
      "#2", "#end"}},
    {"an exception inside a routine",
     2,
     1.0f,
     [](Engine& engine, Journal& journal) {
         Recorder& a = Add(engine, journal, "A");
         // Started first, so its exception comes up before the second routine's turn; that one
         // must still tick in the same frame.
         a.StartRoutine(Throws(&journal));
         a.StartRoutine(Ticks(&journal, "still ticking"));
     },
     {"A.Create", "A.Enable", "about to throw", "still ticking",  //
      "#1", "A.Start", "A.Frame", "still ticking", "A.After",     //
      "#2", "A.Frame", "still ticking", "A.After",                //
      "#end", "A.Quit", "A.Disable", "A.Destroy"},
     "boom"},
    {"time scale 3 ends a one-second wait after 20 frames of 1/60 s",
     21,
     3.0f,
     [](Engine& engine, Journal& journal) {
         Recorder& a = engine.CreateObject("A").AddBehaviour<Recorder>(journal, "A");
         // Each frame advances game time by 3/60 s, so 20 frames make up the full second and frame
         // 19, at 0.95 s, is still too early.
         a.StartRoutine(WaitsOneSecond(&journal));
         a.onFrame = [&journal](Recorder& self) {
             // Frame numbers are written only around the moment the wait ends, which keeps the
             // long expected list readable.
             if (FrameOf(self) >= 19) {
                 journal.Add("frame " + std::to_string(FrameOf(self)));
             }
         };
     },
     {"A.Create", "A.Enable", "waiting",  "#1",      "A.Start",      "A.Frame", "A.After",  //
      "#2",       "A.Frame",  "A.After",  "#3",      "A.Frame",      "A.After", "#4",
      "A.Frame",  "A.After",  "#5",       "A.Frame", "A.After",      "#6",      "A.Frame",
      "A.After",  "#7",       "A.Frame",  "A.After", "#8",           "A.Frame", "A.After",
      "#9",       "A.Frame",  "A.After",  "#10",     "A.Frame",      "A.After", "#11",
      "A.Frame",  "A.After",  "#12",      "A.Frame", "A.After",      "#13",     "A.Frame",
      "A.After",  "#14",      "A.Frame",  "A.After", "#15",          "A.Frame", "A.After",
      "#16",      "A.Frame",  "A.After",  "#17",     "A.Frame",      "A.After", "#18",
      "A.Frame",  "A.After",                                                     //
      "#19",      "A.Frame",  "frame 19", "A.After",                             //
      "#20",      "A.Frame",  "frame 20", "waited",  "waiter freed", "A.After",  //
      "#21",      "A.Frame",  "frame 21", "A.After", "#end",         "A.Quit",  "A.Disable",
      "A.Destroy"}},
};

class FrameOrder : public ::testing::TestWithParam<FrameOrderCase> {};

TEST_P(FrameOrder, CallbacksComeInTheFrameOrder) {
    const FrameOrderCase& c = GetParam();
    Journal journal;
    {
        // The inner scope destroys the engine before the comparison, so the Quit, Disable and
        // Destroy lines are part of it.
        Engine engine;
        engine.GetTime().SetTimeScale(c.timeScale);
        c.setup(engine, journal);
        for (int frame = 1; frame <= c.frames; ++frame) {
            journal.Add("#" + std::to_string(frame));
            engine.Step(kFrame);
        }
        // The log belongs to the engine and must be read before the scope closes.
        if (c.loggedError != nullptr) {
            EXPECT_EQ(engine.GetLog().Count(c.loggedError), 1u);
        }
        journal.Add("#end");
    }
    EXPECT_EQ(journal.lines, c.expected);
}

// Turns a sentence into a name GoogleTest accepts: "destroy during a per-frame step" becomes
// "destroy_during_a_per_frame_step". Names that differ only in spaces or punctuation would
// collide.
std::string CaseName(const ::testing::TestParamInfo<FrameOrderCase>& param) {
    std::string name = param.param.name;
    for (char& ch : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // may hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameOrder, ::testing::ValuesIn(kCases), CaseName);

// Waits measured in game time stand still at scale 0, while waits for the next frame go on as
// usual.
TEST(FrameOrder, TimeScaleZeroFreezesGameWaitsButFramesGoOn) {
    Journal journal;
    Engine engine;
    engine.GetTime().SetTimeScale(0.0f);
    Recorder& a = Add(engine, journal, "A");
    a.StartRoutine(WaitsOneSecond(&journal));
    a.StartRoutine(Ticks(&journal, "tick"));
    // Ten seconds of real time, so a wait that wrongly used the real clock would have ended long
    // before.
    for (int i = 0; i < 600; ++i) {
        engine.Step(kFrame);
    }
    // One tick when the routine starts, plus one for each of the 600 frames.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "tick"), 601);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "waited"), 0);
    EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), kFrame);
}

}  // namespace
}  // namespace slicefall::testing
