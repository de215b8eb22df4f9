/*
 * Pins down the animation layer from its parts upwards: alpha groups, curves, state name hashes,
 * then the animator that ties them together. Tables of rows give an input and the value worked out
 * by hand. The animator tests step an engine by fixed frames, so normalized time, meaning seconds
 * played times speed over clip length, can be predicted for each frame. Two small behaviours act
 * from inside a frame, which is how the tests reach the cases that depend on stepping order. The
 * last tests check how clips pose an object relative to its rest values and give those back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/render/AlphaGroup.h"
#include "engine/scene/Engine.h"
#include "support/EngineFixture.h"

namespace slicefall {
namespace {

// The rows share one group, so the last one also shows that a NaN leaves nothing behind.
TEST(AlphaGroupTest, AlphaIsKeptWithinZeroAndOne) {
    Engine engine;
    AlphaGroup& group = engine.CreateObject("Panel").AddBehaviour<AlphaGroup>();
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(group.BlocksRaycasts());
    struct Row {
        float set;
        float read;
    };
    // NaN compares false with both bounds, so a plain clamp would let it through. It has to read
    // as 0.
    for (const Row row : {Row{0.25f, 0.25f}, Row{-0.5f, 0.0f}, Row{1.5f, 1.0f},
                          Row{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Row{1.0f, 1.0f}}) {
        group.SetAlpha(row.set);
        EXPECT_FLOAT_EQ(group.Alpha(), row.read) << row.set;
    }
}

// The alpha of an object is the product of the groups on it and its ancestors: 0.5 * 0.4 = 0.2 for
// the leaf, while the root sees just its own 0.5.
TEST(AlphaGroupTest, HierarchyMultipliesEnabledGroupsUpToTheRoot) {
    Engine engine;
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& middle = engine.CreateObject("Middle", &root.GetTransform());
    SceneObject& leaf = engine.CreateObject("Leaf", &middle.GetTransform());
    // With no group on the path the product is 1, fully opaque.
    EXPECT_FLOAT_EQ(AlphaGroup::HierarchyAlpha(leaf), 1.0f);

    AlphaGroup& rootGroup = root.AddBehaviour<AlphaGroup>();
    rootGroup.SetAlpha(0.5f);
    AlphaGroup& middleGroup = middle.AddBehaviour<AlphaGroup>();
    middleGroup.SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(AlphaGroup::HierarchyAlpha(leaf), 0.2f);
    EXPECT_FLOAT_EQ(AlphaGroup::HierarchyAlpha(middle), 0.2f);
    EXPECT_FLOAT_EQ(AlphaGroup::HierarchyAlpha(root), 0.5f);

    // A disabled group has no say.
    middleGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(AlphaGroup::HierarchyAlpha(leaf), 0.5f);

    // The middle group is still disabled here, so the root's group alone decides.
    EXPECT_TRUE(AlphaGroup::HierarchyBlocksRaycasts(leaf));
    // One enabled group that does not block is enough to turn blocking off for what lies below it.
    // Once that group is disabled too, the answer returns to the default, true.
    rootGroup.SetBlocksRaycasts(false);
    EXPECT_FALSE(AlphaGroup::HierarchyBlocksRaycasts(leaf));
    rootGroup.SetEnabled(false);
    EXPECT_TRUE(AlphaGroup::HierarchyBlocksRaycasts(leaf));
}

// Between two keys the curve is a cubic Hermite segment; outside the keys it holds the nearest end
// value.
TEST(AnimationCurveTest, EvaluatesBetweenKeysAndHoldsOutside) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        AnimationCurve curve;
        float time;
        float value;
    };
    // A key is {time, value, arriving slope, leaving slope}, and slopes left out are zero, which
    // makes a smoothstep. "ease scaled" is a quarter of the way from 2 to 4, so 10 + 10 * 0.15625
    // = 11.5625. In "middle segment" the slope is (5 - 1) / (3 - 1) = 2, so time 2 gives 3. An
    // infinite slope holds the left value until the next key's time is reached.
    const std::vector<Row> rows = {
        {"linear start", AnimationCurve::Linear(0, 0, 2, 10), 0.0f, 0.0f},
        {"linear quarter", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        {"linear end", AnimationCurve::Linear(0, 0, 2, 10), 2.0f, 10.0f},
        {"linear before", AnimationCurve::Linear(0, 0, 2, 10), -1.0f, 0.0f},
        {"linear after", AnimationCurve::Linear(0, 0, 2, 10), 5.0f, 10.0f},
        {"linear falling, offset", AnimationCurve::Linear(1, 2, 3, -2), 2.0f, 0.0f},
        // Smoothstep 3s^2 - 2s^3.
        {"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease half", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease three quarters", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.75f, 0.84375f},
        {"ease scaled", AnimationCurve::EaseInOut(2, 10, 4, 20), 2.5f, 11.5625f},
        {"ease after", AnimationCurve::EaseInOut(0, 0, 1, 1), 1.5f, 1.0f},
        {"constant inside", AnimationCurve::Constant(0, 1, 3), 0.4f, 3.0f},
        {"constant outside", AnimationCurve::Constant(0, 1, 3), -4.0f, 3.0f},
        {"single key before", AnimationCurve{{2, 7}}, 0.0f, 7.0f},
        {"single key after", AnimationCurve{{2, 7}}, 9.0f, 7.0f},
        {"empty", AnimationCurve{}, 1.0f, 0.0f},
        // h10(1/2) = 1/8 of the leaving slope times the span.
        {"leaving slope", AnimationCurve{{0, 0, 0, 2}, {1, 0}}, 0.5f, 0.25f},
        {"keys given out of order", AnimationCurve{{1, 1}, {0, 0}}, 0.25f, 0.15625f},
        // Slopes along the line through the second and third keys reproduce it.
        {"middle segment", AnimationCurve{{0, 0, 0, 1}, {1, 1, 2, 2}, {3, 5, 2, 2}}, 2.0f, 3.0f},
        {"step holds", AnimationCurve{{0, 4, 0, inf}, {1, 8, inf, 0}}, 0.9f, 4.0f},
        {"step arrives", AnimationCurve{{0, 4, 0, inf}, {1, 8, inf, 0}}, 1.0f, 8.0f},
        {"NaN time reads first key", AnimationCurve::Linear(0, 1, 1, 2),
         std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(row.curve.Evaluate(row.time), row.value, 1e-5f) << row.what;
    }
}

// AddKey returns the index where the key landed, in time order and not in order of adding.
TEST(AnimationCurveTest, KeysStaySortedAndBadInputIsRefused) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey({2, 20}), 0u);
    EXPECT_EQ(curve.AddKey({0, 0}), 0u);
    EXPECT_EQ(curve.AddKey({1, 10}), 1u);
    EXPECT_EQ(curve.AddKey({1, 11}), 1u);  // replaces, does not duplicate
    ASSERT_EQ(curve.KeyCount(), 3u);
    EXPECT_FLOAT_EQ(curve.Keys()[1].value, 11.0f);
    EXPECT_FLOAT_EQ(curve.EndTime(), 2.0f);
    // Keys 0 and 2 remain with flat slopes, so time 1 is the midpoint of an ease from 0 to 20,
    // which is 10.
    curve.RemoveKey(1);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_THROW(curve.RemoveKey(5), std::out_of_range);
    // A NaN time has no place in a sorted list, so it is refused.
    EXPECT_THROW(curve.AddKey({std::numeric_limits<float>::quiet_NaN(), 1}), std::invalid_argument);
    // A line or an ease needs its end after its start, as its slope or position divides by the
    // span. A constant divides by nothing, so Constant(1, 1, 5) is allowed, but its end may still
    // not come before its start.
    EXPECT_THROW(AnimationCurve::Linear(1, 0, 1, 5), std::invalid_argument);
    EXPECT_THROW(AnimationCurve::EaseInOut(2, 0, 1, 5), std::invalid_argument);
    EXPECT_THROW(AnimationCurve::Constant(2, 1, 5), std::invalid_argument);
    EXPECT_NO_THROW(AnimationCurve::Constant(1, 1, 5));
}

TEST(AnimatorHashTest, StableDistinctAndFnv1a) {
    // Published FNV-1a test vectors, so hashes kept in data or code never drift.
    EXPECT_EQ(Animator::HashOf(""), static_cast<int>(0x811c9dc5u));
    // The hash is 32 bits wide but returned as int, so values from 0x80000000 up are negative. The
    // casts make the published unsigned numbers comparable.
    EXPECT_EQ(Animator::HashOf("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(Animator::HashOf("foobar"), static_cast<int>(0xbf9cf968u));

    // "Show" and "show" are both listed, because the hash tells case apart.
    const std::vector<std::string> names = {"Show", "Hide", "Expand", "Highlighting", "IsPressed",
                                            "Idle", "show", "Glow",   "Pressed",      "Released"};
    std::set<int> hashes;
    for (const std::string& name : names) {
        EXPECT_EQ(Animator::HashOf(name), Animator::HashOf(std::string(name)));
        hashes.insert(Animator::HashOf(name));
    }
    // Two names sharing a hash would merge in the set and make it smaller than the list. States
    // and parameters can be looked up by hash, so such a clash would mix them up.
    EXPECT_EQ(hashes.size(), names.size());
}

using testing::kFrame;

// One object with an empty animator on the fixture's engine. The members are initialised in the
// order written, so the object must stay above the animator that is added to it.
class AnimatorTest : public testing::EngineFixture {
  protected:
    float Normalized() const { return animator.CurrentStateInfo().normalizedTime; }

    SceneObject& object = engine.CreateObject("Panel");
    Animator& animator = object.AddBehaviour<Animator>();
};

TEST_F(AnimatorTest, NormalizedTimeFollowsGameTimeAndStateSpeed) {
    struct Row {
        float length;
        float speed;
        float timeScale;
        bool unscaled;
        int frames;
        float normalized;
    };
    // The expected value is frames / 60 * speed * time scale / length. Row two: 30 / 60 * 2 / 1 =
    // 1. Row five: 5 / 60 / 0.25 = 1/3. The last row ignores the time scale of 0 and gives 15 / 60
    // * 2 = 0.5.
    for (const Row row : {Row{1, 1, 1, false, 30, 0.5f}, Row{1, 2, 1, false, 30, 1.0f},
                          Row{1, 1, 0, false, 30, 0.0f}, Row{1, 1, 3, false, 30, 1.5f},
                          Row{0.25f, 1, 1, false, 5, 1.0f / 3.0f}, Row{2, 0, 1, false, 30, 0.0f},
                          Row{1, 2, 0, true, 15, 0.5f}}) {
        // A fresh engine for each row, so neither the time scale nor the elapsed time carries
        // over.
        Engine local;
        Animator& subject = local.CreateObject("Subject").AddBehaviour<Animator>();
        subject.AddState("State", AnimationClip(row.length), row.speed);
        subject.SetUpdateUnscaled(row.unscaled);
        local.GetTime().SetTimeScale(row.timeScale);
        for (int i = 0; i < row.frames; ++i) {
            local.Step(kFrame);
        }
        const AnimatorStateInfo info = subject.CurrentStateInfo();
        EXPECT_NEAR(info.normalizedTime, row.normalized, 1e-5f)
            << "length " << row.length << " speed " << row.speed << " scale " << row.timeScale;
        // Length is the clip's own and is not shortened by speed.
        EXPECT_FLOAT_EQ(info.length, row.length);
        EXPECT_FLOAT_EQ(info.speed, row.speed);
    }
}

TEST_F(AnimatorTest, ReportsStatesAndRefusesBadOnes) {
    // Before a state is added, queries answer with neutral values and do not throw.
    EXPECT_EQ(animator.CurrentStateHash(), 0);
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);

    animator.AddState("Hide", AnimationClip(0.5f), 2.0f);
    animator.AddState("Show", AnimationClip(0.75f, true));
    // The first state is the default one, entered at once.
    EXPECT_EQ(animator.CurrentStateName(), "Hide");
    EXPECT_EQ(animator.CurrentStateHash(), Animator::HashOf("Hide"));
    EXPECT_EQ(animator.DefaultStateHash(), Animator::HashOf("Hide"));
    AnimatorStateInfo info = animator.CurrentStateInfo(0);
    EXPECT_EQ(info.nameHash, Animator::HashOf("Hide"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FLOAT_EQ(info.speed, 2.0f);
    EXPECT_FALSE(info.loop);

    // Changing the default also enters that state, here before any frame has run.
    animator.SetDefaultState("Show");
    EXPECT_EQ(animator.CurrentStateName(), "Show");
    info = animator.CurrentStateInfo();
    EXPECT_FLOAT_EQ(info.length, 0.75f);
    EXPECT_FLOAT_EQ(info.speed, 1.0f);
    EXPECT_TRUE(info.loop);

    EXPECT_TRUE(animator.HasState("Show"));
    EXPECT_FALSE(animator.HasState("Expand"));
    // State names must be unique. A negative or NaN speed is refused, though a speed of 0 is
    // allowed and freezes the state.
    EXPECT_THROW(animator.AddState("Show"), std::invalid_argument);
    EXPECT_THROW(animator.AddState("Fast", AnimationClip(), -1.0f), std::invalid_argument);
    EXPECT_THROW(animator.AddState("Broken", AnimationClip(), std::nanf("")),
                 std::invalid_argument);
    // Normalized time divides by the length, so a clip can't have none.
    EXPECT_THROW(AnimationClip(0.0f), std::invalid_argument);
    EXPECT_THROW(animator.Play("Expand"), std::invalid_argument);
    EXPECT_THROW(animator.SetDefaultState("Expand"), std::invalid_argument);
    EXPECT_THROW(animator.CurrentStateInfo(1), std::out_of_range);
    EXPECT_THROW(animator.AddTransition("Show", "Expand", "Go", true), std::invalid_argument);
    // The refused calls above leave the current state as it was.
    EXPECT_EQ(animator.CurrentStateName(), "Show");
}

TEST_F(AnimatorTest, PlayRestartsAtZeroAndANonLoopingStateEnds) {
    animator.AddState("Idle");
    animator.AddState("Show", AnimationClip(0.5f));
    Run(10);
    // A state added without a clip is one second long, so ten frames make 10/60.
    EXPECT_NEAR(Normalized(), 10.0f / 60.0f, 1e-5f);

    animator.Play("Show");
    EXPECT_EQ(animator.CurrentStateName(), "Show");
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    // 15 frames are 0.25 s, half of this 0.5 s clip. The next 15 bring it to 1, where HasEnded
    // turns true.
    Run(15);
    EXPECT_NEAR(Normalized(), 0.5f, 1e-5f);
    EXPECT_FALSE(animator.CurrentStateInfo().HasEnded());
    Run(15);
    EXPECT_TRUE(animator.CurrentStateInfo().HasEnded());
    // It stays, counting on past its end.
    Run(15);
    EXPECT_EQ(animator.CurrentStateName(), "Show");
    // 45 frames since Play are 0.75 s, and 0.75 / 0.5 = 1.5. The count is not capped at 1.
    EXPECT_NEAR(Normalized(), 1.5f, 1e-5f);

    // Playing the current state again starts it over; by hash is the same as by name.
    animator.Play(Animator::HashOf("Show"));
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    Run(3);
    EXPECT_NEAR(Normalized(), 0.1f, 1e-5f);
}

// Plays a state on an animator at the given frame, from its own per-frame step.
class PlayAtFrame : public Behaviour {
  public:
    Ref<Animator> target;
    std::int64_t frame = 0;
    std::string state;

  protected:
    void OnFrame() override {
        // The frame count matches once, so the state is played a single time. An unset target is
        // skipped.
        if (GetEngine().GetTime().FrameCount() == frame && target) {
            target->Play(state);
        }
    }
};

// Builds an object with an animator from its own per-frame step, at the given frame.
class CreateAtFrame : public Behaviour {
  public:
    std::int64_t frame = 0;
    Ref<Animator> made;

  protected:
    void OnFrame() override {
        if (GetEngine().GetTime().FrameCount() == frame) {
            Animator& created = GetEngine().CreateObject("Late").AddBehaviour<Animator>();
            // The first state is entered as it is added, so the new animator is already in Idle
            // within this frame.
            created.AddState("Idle");
            made = &created;
        }
    }
};

// Objects step in the order they were made. The fixture's animator comes first and its player
// last, while `late` is made after its player, so one run covers both orders.
TEST_F(AnimatorTest, AStateEnteredInAFrameAdvancesFromTheNextWhoeverStepsFirst) {
    // Before: the player steps ahead of its animator; after: behind it.
    PlayAtFrame& before = engine.CreateObject("Before").AddBehaviour<PlayAtFrame>();
    Animator& late = engine.CreateObject("Late").AddBehaviour<Animator>();
    animator.AddState("Idle");
    animator.AddState("Show");
    late.AddState("Idle");
    late.AddState("Show");
    PlayAtFrame& after = engine.CreateObject("After").AddBehaviour<PlayAtFrame>();
    before.target = &late;
    after.target = &animator;
    before.frame = after.frame = 3;
    before.state = after.state = "Show";

    Run(2);
    for (int frame = 3; frame <= 6; ++frame) {
        Run(1);
        // Frame 3 is the one that calls Play and must read 0, then one frame more each time. The
        // states last one second, so normalized time equals seconds. Advancing on entry would put
        // `late` one frame ahead of `animator`.
        const float expected = static_cast<float>(frame - 3) * kFrame;
        EXPECT_EQ(animator.CurrentStateName(), "Show");
        EXPECT_EQ(late.CurrentStateName(), "Show");
        EXPECT_NEAR(animator.CurrentStateInfo().normalizedTime, expected, 1e-6f) << frame;
        EXPECT_NEAR(late.CurrentStateInfo().normalizedTime, expected, 1e-6f) << frame;
    }
}

TEST_F(AnimatorTest, AnAnimatorCreatedInAFrameStartsAtZeroAndAdvancesFromItsFirstFrame) {
    animator.AddState("Idle");
    Run(1);  // one made before the first frame advances in it
    EXPECT_NEAR(Normalized(), kFrame, 1e-6f);

    CreateAtFrame& creator = engine.CreateObject("Creator").AddBehaviour<CreateAtFrame>();
    // One frame has already run, so the creator acts in the very next one.
    creator.frame = 2;
    Run(1);
    ASSERT_TRUE(creator.made);
    EXPECT_EQ(creator.made->CurrentStateName(), "Idle");
    // An animator made while a frame is under way does not advance in that frame. Two more frames
    // then give exactly two frames of time.
    EXPECT_FLOAT_EQ(creator.made->CurrentStateInfo().normalizedTime, 0.0f);
    Run(2);
    EXPECT_NEAR(creator.made->CurrentStateInfo().normalizedTime, 2 * kFrame, 1e-6f);
}

TEST_F(AnimatorTest, BoolParametersDriveTransitions) {
    animator.AddState("Idle");
    animator.AddState("Glow", AnimationClip(0.5f, true));
    animator.AddState("Flash", AnimationClip(0.25f));
    // The arguments are the state to leave, the state to enter, the parameter and the value it
    // must have. A fifth argument of true makes the transition wait for the end of the clip.
    animator.AddTransition("Idle", "Glow", "Highlighting", true);
    animator.AddTransition("", "Idle", "Highlighting", false);
    // Flash leaves for Idle only once played through.
    animator.AddTransition("Flash", "Glow", "Highlighting", true, true);

    EXPECT_FALSE(animator.GetBool("Highlighting"));
    // An unknown parameter reads as false and does not throw.
    EXPECT_FALSE(animator.GetBool("Unknown"));
    Run(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    // Set between frames, taken in the next frame step, and the new state starts at 0.
    animator.SetBool("Highlighting", true);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), "Glow");
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    Run(6);
    // Six frames are 0.1 s of a 0.5 s clip, so 0.2. Thirty more add 1.0, and the 1.2 below shows
    // that looping does not wrap the normalized time.
    EXPECT_NEAR(Normalized(), 0.2f, 1e-5f);
    // A condition that keeps holding does not restart the state it leads to.
    Run(30);
    EXPECT_EQ(animator.CurrentStateName(), "Glow");
    EXPECT_NEAR(Normalized(), 1.2f, 1e-5f);

    // By hash or by name, the same parameter; the any-state transition brings it back.
    animator.SetBool(Animator::HashOf("Highlighting"), false);
    EXPECT_FALSE(animator.GetBool("Highlighting"));
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.Play("Flash");
    // Must be set before the next frame: while the parameter is false, the any-state transition
    // would pull Flash straight back to Idle.
    animator.SetBool("Highlighting", true);
    // 14 frames are about 0.233 s, just short of the 0.25 s clip, so the condition holds but the
    // transition still waits.
    Run(14);
    EXPECT_EQ(animator.CurrentStateName(), "Flash");
    Run(1);  // 15 frames of a quarter-second clip: ended
    EXPECT_EQ(animator.CurrentStateName(), "Glow");
}

// A panel-like object: scale eases in, alpha fades, and it slides down from 100 above its
// rest. Sixteenths of a second keep every sampled time exact.
constexpr float SIXTEENTH = 0.0625f;

// The curves end with the clip at 0.5 s, which is eight steps of a sixteenth. The offset is added
// to the rest position, while scale and alpha are set outright.
AnimationClip SlideIn(bool loop) {
    AnimationClip clip(0.5f, loop);
    clip.SetUniformScale(AnimationCurve::EaseInOut(0, 0, 0.5f, 1));
    clip.SetCurve(AnimationClip::Property::Alpha, AnimationCurve::Linear(0, 0, 0.5f, 1));
    clip.SetCurve(AnimationClip::Property::OffsetY, AnimationCurve::Linear(0, 100, 0.5f, 0));
    return clip;
}

TEST_F(AnimatorTest, AClipPosesScaleAlphaAndOffsetFromTheRestPosition) {
    struct Row {
        bool loop;
        int frames;  // after Play
        float scale;
        float alpha;
        float offset;
    };
    // Two frames are 0.125 s, a quarter of the clip: scale 0.15625, alpha 0.25, offset 75. After
    // eight frames the single play holds its end pose, while the loop is back at its start, and
    // ten looped frames pose like two.
    for (const Row row : {Row{false, 0, 0, 0, 100}, Row{false, 2, 0.15625f, 0.25f, 75},
                          Row{false, 4, 0.5f, 0.5f, 50}, Row{false, 8, 1, 1, 0},
                          Row{false, 12, 1, 1, 0}, Row{true, 4, 0.5f, 0.5f, 50},
                          Row{true, 8, 0, 0, 100}, Row{true, 10, 0.15625f, 0.25f, 75}}) {
        Engine local;
        SceneObject& panel = local.CreateObject("Panel");
        // Set before the first step, when the animator takes its rest position. Non-zero x and z
        // show that the clip leaves them alone.
        panel.GetTransform().SetLocalPosition({10, 20, 3});
        Animator& subject = panel.AddBehaviour<Animator>();
        subject.AddState("Idle");
        subject.AddState("Show", SlideIn(row.loop));
        // Found before any step has run, so adding the state is what creates the group.
        const AlphaGroup* group = panel.GetBehaviour<AlphaGroup>();
        ASSERT_NE(group, nullptr) << "an alpha curve brings its group";
        local.Step(SIXTEENTH);
        // Play poses the object at once. The row with 0 frames relies on this, as no step follows.
        subject.Play("Show");
        for (int i = 0; i < row.frames; ++i) {
            local.Step(SIXTEENTH);
        }
        const Transform& transform = panel.GetTransform();
        const std::string what =
            (row.loop ? "looping, " : "once, ") + std::to_string(row.frames) + " frames";
        EXPECT_FLOAT_EQ(transform.LocalScale().x, row.scale) << what;
        EXPECT_FLOAT_EQ(transform.LocalScale().y, row.scale) << what;
        EXPECT_FLOAT_EQ(transform.LocalScale().z, row.scale) << what;
        EXPECT_FLOAT_EQ(group->Alpha(), row.alpha) << what;
        EXPECT_FLOAT_EQ(transform.LocalPosition().x, 10.0f) << what;
        EXPECT_FLOAT_EQ(transform.LocalPosition().y, 20.0f + row.offset) << what;
        EXPECT_FLOAT_EQ(transform.LocalPosition().z, 3.0f) << what;
    }
}

TEST_F(AnimatorTest, LeavingAStateReturnsItsPropertiesToRestAndLeavesOthersAlone) {
    // Rest values other than 1 show that leaving a state restores what the object had and not a
    // default.
    object.GetTransform().SetLocalScale({2, 3, 1});
    AlphaGroup& group = object.AddBehaviour<AlphaGroup>();
    group.SetAlpha(0.8f);
    // The expand fold squashes y only; the glow pulses alpha.
    AnimationClip fold(0.25f);
    // The curve gives the scale itself, not a factor. It starts at 3, the rest value, so the fold
    // begins without a jump.
    fold.SetCurve(AnimationClip::Property::ScaleY, AnimationCurve::Linear(0, 3, 0.25f, 0));
    AnimationClip glow(0.5f, true);
    glow.SetCurve(AnimationClip::Property::Alpha, AnimationCurve::Constant(0, 0.5f, 0.3f));
    animator.AddState("Open");
    animator.AddState("Folded", fold);
    animator.AddState("Glow", glow);
    EXPECT_EQ(object.GetBehaviours<AlphaGroup>().size(), 1u) << "the existing group is used";

    Run(1);
    // Game code moves the object: no clip animates position, so nothing puts it back.
    object.GetTransform().SetLocalPosition({5, 6, 0});
    animator.Play("Folded");
    // Four sixteenths are 0.25 s, the whole fold, so y has reached 0 while x and alpha keep their
    // rest values.
    Run(4, SIXTEENTH);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().y, 0.0f);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.8f);

    animator.Play("Glow");
    // Play puts back what the old state animated and poses the new one in the same call, with no
    // frame in between.
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().y, 3.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.3f);
    animator.Play("Open");
    EXPECT_FLOAT_EQ(group.Alpha(), 0.8f);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{5, 6, 0}));
    EXPECT_EQ(object.GetTransform().LocalScale(), (Vector3{2, 3, 1}));
}

TEST_F(AnimatorTest, RestPositionIsTakenAtStartAndCanBeMoved) {
    AnimationClip nudge(0.5f);
    nudge.SetCurve(AnimationClip::Property::OffsetX, AnimationCurve::Constant(0, 0.5f, 4));
    animator.AddState("Nudge", nudge);
    // Moved after the state was added but before the first frame, and still taken as the rest
    // position.
    object.GetTransform().SetLocalPosition({1, 2, 0});
    Run(1);
    EXPECT_EQ(animator.RestLocalPosition(), (Vector3{1, 2, 0}));
    // The clip adds 4 to the rest x of 1. Adding to the current position instead would climb by 4
    // with each frame.
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{5, 2, 0}));
    // Offsets do not pile up frame after frame.
    Run(5);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{5, 2, 0}));
    animator.SetRestLocalPosition({-1, 0, 0});
    Run(1);
    // x follows the new rest: -1 + 4 = 3. y stays at 2 although the new rest has 0, because no
    // curve animates y and so the animator does not write it.
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{3, 2, 0}));
}

}  // namespace
}  // namespace slicefall
