/*
 * Checks a behaviour that polls a condition, calls back once when it holds, and then removes
 * itself at the end of that frame. Create either puts it on a given object or, given null, on an
 * object of its own that goes with it. Call makes its first check at once and later ones come with
 * the frames, while Cancel ends the wait without a callback. Refs taken beforehand show what has
 * been removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "game/util/LateCall.h"
#include "support/EngineFixture.h"

namespace slicefall {
namespace {

using testing::kFrame;

// Records whether a LateCall on its object is still there when the frame's last step runs.
class Witness : public Behaviour {
  public:
    // One entry a frame, 1 for present and 0 for gone, so the exact frame of removal can be read
    // off.
    std::vector<int> lateCallPresentAfterFrame;

  protected:
    void OnAfterFrame() override {
        lateCallPresentAfterFrame.push_back(GetBehaviour<LateCall>() != nullptr ? 1 : 0);
    }
};

class LateCallTest : public testing::EngineFixture {
  protected:
    SceneObject& panel = engine.CreateObject("Panel");
    Witness& witness = panel.AddBehaviour<Witness>();
};

TEST_F(LateCallTest, CallsBackOnceTheConditionHoldsThenRemovesItselfAtTheEndOfThatFrame) {
    // The four rows pair both kinds of owner with a condition that holds at once or only from
    // frame 3.
    struct Row {
        bool ownObject;
        int trueFromFrame;  // 0: already true inside Call
    };
    const Row rows[] = {{true, 0}, {true, 3}, {false, 0}, {false, 3}};
    for (const Row& row : rows) {
        // A new engine for each row starts the frame count at 0, so trueFromFrame can be compared
        // with it directly.
        Engine fresh;
        SceneObject& given = fresh.CreateObject("Panel");
        LateCall& call = LateCall::Create(fresh, row.ownObject ? nullptr : &given);
        const Ref<LateCall> callRef(call);
        const Ref<SceneObject> callObject(call.Object());
        EXPECT_EQ(call.Object().Name(), row.ownObject ? "LateCall" : "Panel");
        int calledAt = -1;
        int calls = 0;
        bool presentInCallback = false;
        call.Call([&] { return fresh.GetTime().FrameCount() >= row.trueFromFrame; },
                  [&] {
                      ++calls;
                      calledAt = static_cast<int>(fresh.GetTime().FrameCount());
                      presentInCallback = static_cast<bool>(callRef);
                  });
        SCOPED_TRACE(std::string(row.ownObject ? "own object" : "given object") + ", true from " +
                     std::to_string(row.trueFromFrame));
        EXPECT_EQ(calls, row.trueFromFrame == 0 ? 1 : 0);  // the first check runs inside Call
        EXPECT_TRUE(callRef);
        // Six frames go well past frame 3, so a second callback or a late removal would show.
        for (int i = 0; i < 6; ++i) {
            fresh.Step(kFrame);
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(calledAt, row.trueFromFrame);
        EXPECT_TRUE(presentInCallback);
        EXPECT_FALSE(callRef);
        // An object made by Create itself is destroyed along with the call; a given one survives.
        EXPECT_EQ(static_cast<bool>(callObject), !row.ownObject);
        EXPECT_TRUE(given.Life().IsAlive());
        EXPECT_EQ(given.GetBehaviour<LateCall>(), nullptr);
    }
}

TEST_F(LateCallTest, OnlyTheLateCallLeavesAGivenObject) {
    LateCall& call = LateCall::Create(engine, &panel);
    int calls = 0;
    call.Call([&] { return FrameNow() >= 2; }, [&] { ++calls; });
    Run(4);
    EXPECT_EQ(calls, 1);
    // Called back in frame 2 and still there at its last step; gone from frame 3 on.
    EXPECT_EQ(witness.lateCallPresentAfterFrame, (std::vector<int>{1, 1, 0, 0}));
    EXPECT_NE(panel.GetBehaviour<Witness>(), nullptr);
    EXPECT_TRUE(panel.Life().IsAlive());
}

TEST_F(LateCallTest, CancelCallsNothingAndRemovesItAtTheEndOfTheFrame) {
    LateCall& call = LateCall::Create(engine, &panel);
    const Ref<LateCall> ref(call);
    int calls = 0;
    bool ready = false;
    call.Call([&] { return ready; }, [&] { ++calls; });
    Run(2);
    call.Cancel();
    EXPECT_TRUE(ref);  // removal waits for the end of the frame
    // The condition turns true only after Cancel, so a poll still running would call back in the
    // next frames.
    ready = true;
    Run(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(panel.Life().IsAlive());
    // The polling routine must have ended too, not just the behaviour.
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(LateCallTest, CancelFromInsideTheConditionStillCallsNothing) {
    LateCall& call = LateCall::Create(engine, nullptr);
    const Ref<SceneObject> object(call.Object());
    const Ref<LateCall> ref(call);
    int calls = 0;
    call.Call(
        [&] {
            if (FrameNow() < 2) {
                return false;
            }
            // Cancels and then still reports true, so the cancellation has to win over the result
            // of the very check it was made in.
            ref->Cancel();
            return true;
        },
        [&] { ++calls; });
    Run(4);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(object);
}

TEST_F(LateCallTest, WithoutAConditionItEndsAtOnceAndStays) {
    LateCall& call = LateCall::Create(engine, &panel);
    const Ref<LateCall> ref(call);
    int calls = 0;
    call.Call(nullptr, [&] { ++calls; });
    // With a null condition no polling routine is started, so nothing ever triggers the callback
    // or the removal.
    EXPECT_EQ(call.RoutineCount(), 0u);
    Run(5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ref);
    EXPECT_EQ(engine.GetLog().Lines().size(), 0u);
}

}  // namespace
}  // namespace slicefall
