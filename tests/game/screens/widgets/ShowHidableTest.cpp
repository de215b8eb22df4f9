/*
 * Pins down the life cycle of a panel that can be shown and hidden, with or without an animation.
 * Show switches the object on at once and completes when the animator has nearly finished; Hide
 * keeps it on until its animation is over and then switches it off. The tests write events,
 * completion hooks and callbacks to one shared log, so their order is checked as well as their
 * number. Whether a call is refused depends on the object's active flag, not on the state. The
 * last test runs the ready-made pop animations on the same panel type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/render/AlphaGroup.h"
#include "engine/scene/Engine.h"
#include "game/screens/widgets/PanelAnimations.h"
#include "game/screens/widgets/ShowHidable.h"
#include "game/util/LateCall.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;
// 101 frames long: frame 100 lands at 0.990, inside the completion window below 1, and
// frame 99 at 0.980, just short of it.
constexpr float kShowSeconds = 101.0f / 60.0f;
// 30 frames. Frame 29 is at 0.967, so the hide completes on frame 30.
constexpr float kHideSeconds = 0.5f;

const char* Name(ShowState state) {
    switch (state) {
        case ShowState::ShowAnimation:
            return "ShowAnimation";
        case ShowState::Show:
            return "Show";
        case ShowState::HideAnimation:
            return "HideAnimation";
        case ShowState::Hide:
            return "Hide";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new state is not named here.
    return "?";
}

// Writes what happens, in order, to a shared log.
class ProbePanel : public ShowHidable {
  public:
    // Not owned, and has to be set before the first completion, as the hooks write through it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    using ShowHidable::SetCurrentShowState;

  protected:
    void OnShowCompleted() override { log->push_back("OnShowCompleted"); }
    void OnHideCompleted() override { log->push_back("OnHideCompleted"); }
};

class ShowHidableTest : public ::testing::Test {
  protected:
    // The panel's object starts inactive, as panels do in the scene.
    ProbePanel& MakePanel(bool withAnimator, bool startActive = false) {
        SceneObject& object = engine.CreateObject("Panel");
        // Comes before the panel is added, so the panel never sees its object active unless the
        // test asks for that.
        object.SetActive(startActive);
        auto& panel = object.AddBehaviour<ProbePanel>();
        panel.log = &log;
        panel.ShowStateChanged().Subscribe([this, &panel](ShowHidable& sender, bool showing) {
            EXPECT_EQ(&sender, &panel);
            // The state is read while the event is being raised, so the entry shows which state
            // the panel was in when its flag changed.
            log.push_back(std::string("changed ") + (showing ? "true" : "false") + " in " +
                          Name(sender.CurrentShowState()));
        });
        if (withAnimator) {
            animator = &object.AddBehaviour<Animator>();
            // Added first and without a clip: the animator rests here until it is asked to play,
            // which lets a test see that it never was.
            animator->AddState("Idle");
            animator->AddState("Show", AnimationClip(kShowSeconds));
            animator->AddState("Hide", AnimationClip(kHideSeconds));
            panel.SetAnim(animator);
        }
        return panel;
    }
    IShowHideable::Action Note(std::string what) {
        // The text is copied into the callback, which may run many frames later.
        return [this, what] { log.push_back(what); };
    }
    // A panel waits for its animation through LateCall behaviours on its own object, so this is
    // the number of waits still pending.
    std::size_t LateCalls(const SceneObject& object) const {
        return object.GetBehaviours<LateCall>().size();
    }
    // Steps until `done` holds, checking each frame that it holds exactly when the animator
    // has reached 0.99 of `state`; returns the frames taken.
    int StepUntilCompleted(const std::string& state, const std::function<bool()>& done) {
        const int hash = Animator::HashOf(state);
        for (int frame = 1; frame <= 400; ++frame) {
            engine.Step(kFrame);
            const AnimatorStateInfo info = animator->CurrentStateInfo(0);
            EXPECT_EQ(info.nameHash, hash) << state << " frame " << frame;
            // Compared both ways: completing a frame early fails just as completing a frame late
            // does.
            EXPECT_EQ(done(), info.normalizedTime >= 0.99f)
                << state << " frame " << frame << " at " << info.normalizedTime;
            if (done()) {
                return frame;
            }
        }
        ADD_FAILURE() << state << " never completed";
        return -1;
    }

    Engine engine;
    std::vector<std::string> log;
    Animator* animator = nullptr;
};

TEST_F(ShowHidableTest, ShowAndHideWithoutAnimationFinishBeforeReturning) {
    struct Row {
        const char* name;
        bool withAnimator;
        bool animate;
    };
    // The row with an animator comes last. The first two leave the fixture's animator null, and it
    // is read only in that last row.
    for (const Row row :
         {Row{"no animator, animated", false, true}, Row{"no animator, not animated", false, false},
          Row{"animator, not animated", true, false}}) {
        log.clear();
        ProbePanel& panel = MakePanel(row.withAnimator);
        EXPECT_FALSE(panel.Showing()) << row.name;
        EXPECT_EQ(panel.CurrentShowState(), ShowState::Hide) << row.name;

        // With nothing to wait for, the callback has already run when Show returns; no frame is
        // stepped in this test.
        panel.Show(row.animate, Note("shown"));
        // Subscribers see the state from before the show.
        EXPECT_EQ(log,
                  (std::vector<std::string>{"changed true in Hide", "OnShowCompleted", "shown"}))
            << row.name;
        EXPECT_TRUE(panel.Showing()) << row.name;
        EXPECT_TRUE(panel.Object().ActiveSelf()) << row.name;
        EXPECT_EQ(panel.CurrentShowState(), ShowState::Show) << row.name;

        log.clear();
        panel.Hide(row.animate, Note("hidden"));
        // Even without an animation the hide passes through HideAnimation, and the object is
        // switched off before the state becomes Hide.
        EXPECT_EQ(log, (std::vector<std::string>{"changed false in HideAnimation",
                                                 "OnHideCompleted", "hidden"}))
            << row.name;
        EXPECT_FALSE(panel.Object().ActiveSelf()) << row.name;
        EXPECT_EQ(panel.CurrentShowState(), ShowState::Hide) << row.name;
        if (row.withAnimator) {
            // Never asked to play.
            EXPECT_EQ(animator->CurrentStateName(), "Idle") << row.name;
        }
        EXPECT_EQ(LateCalls(panel.Object()), 0u) << row.name;
    }
}

TEST_F(ShowHidableTest, AnimatedShowCompletesInTheFrameTheShowStateReaches99Percent) {
    ProbePanel& panel = MakePanel(true);
    panel.Show(true, Note("shown"));
    // The event comes at the start of an animated show, because the object is switched on right
    // away. The hook and the callback wait for the end.
    EXPECT_EQ(log, (std::vector<std::string>{"changed true in Hide"}));
    EXPECT_TRUE(panel.Showing());
    EXPECT_EQ(panel.CurrentShowState(), ShowState::ShowAnimation);
    EXPECT_EQ(animator->CurrentStateName(), "Show");

    log.clear();
    const int frames = StepUntilCompleted("Show", [&] { return !log.empty(); });
    EXPECT_EQ(frames, 100);
    // Completion comes just before the clip's end. Waiting for a full 1 would take one frame more.
    EXPECT_LT(animator->CurrentStateInfo(0).normalizedTime, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"OnShowCompleted", "shown"}));
    EXPECT_EQ(panel.CurrentShowState(), ShowState::Show);

    // Fired once, and the watch is gone.
    for (int i = 0; i < 10; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(LateCalls(panel.Object()), 0u);
}

TEST_F(ShowHidableTest, AnimatedHideStaysActiveUntilTheHideStateHasPlayed) {
    ProbePanel& panel = MakePanel(true);
    panel.Show(false, nullptr);
    log.clear();

    panel.Hide(true, Note("hidden"));
    // Unlike a show, an animated hide raises no event at its start, since the object stays on
    // until the end.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(panel.Showing());
    EXPECT_EQ(panel.CurrentShowState(), ShowState::HideAnimation);

    const int frames = StepUntilCompleted("Hide", [&] { return !log.empty(); });
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"changed false in HideAnimation", "OnHideCompleted",
                                             "hidden"}));
    EXPECT_FALSE(panel.Object().ActiveSelf());
    EXPECT_EQ(panel.CurrentShowState(), ShowState::Hide);
    // The watch may be removed a frame after it fires, so the count is taken one step later.
    engine.Step(kFrame);
    EXPECT_EQ(LateCalls(panel.Object()), 0u);
}

TEST_F(ShowHidableTest, HideDuringTheShowAnimationDropsTheShowCompletion) {
    ProbePanel& panel = MakePanel(true);
    panel.Show(true, Note("shown"));
    // 40 of the 100 frames the show needs, so it is well under way but far from complete.
    for (int i = 0; i < 40; ++i) {
        engine.Step(kFrame);
    }
    log.clear();
    panel.Hide(true, Note("hidden"));
    EXPECT_EQ(panel.CurrentShowState(), ShowState::HideAnimation);
    EXPECT_EQ(animator->CurrentStateName(), "Hide");

    // Past the point where the show would have completed, had it gone on.
    StepUntilCompleted("Hide", [&] { return !log.empty(); });
    EXPECT_EQ(log, (std::vector<std::string>{"changed false in HideAnimation", "OnHideCompleted",
                                             "hidden"}));
    // The hide took 30 frames, and these 120 bring the total to 190 since the show began. A show
    // watch left behind would have fired by now.
    for (int i = 0; i < 120; ++i) {
        engine.Step(kFrame);
    }
    // Still the three entries of the hide, with no "shown" among them.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(LateCalls(panel.Object()), 0u);
}

TEST_F(ShowHidableTest, HideAgainDuringTheHideAnimationKeepsBothCompletions) {
    ProbePanel& panel = MakePanel(true);
    panel.Show(false, nullptr);
    panel.Hide(true, Note("first"));
    // A third of the way into the first hide.
    for (int i = 0; i < 10; ++i) {
        engine.Step(kFrame);
    }
    log.clear();
    panel.Hide(true, Note("second"));
    // The hide starts over.
    EXPECT_EQ(StepUntilCompleted("Hide", [&] { return !log.empty(); }), 30);
    EXPECT_EQ(log, (std::vector<std::string>{"changed false in HideAnimation", "OnHideCompleted",
                                             "first", "second"}));
    engine.Step(kFrame);
    EXPECT_EQ(LateCalls(panel.Object()), 0u);
}

TEST_F(ShowHidableTest, RefusedCallsChangeNothing) {
    struct Row {
        const char* name;
        // Creates the object active, which makes the panel count as showing while its state is
        // still Hide.
        bool startActive;
        // Brings the panel into the state the call is refused in.
        std::function<void(ProbePanel&)> setUp;
        // Chooses the refused call: Show when true, Hide when false. Both are made with animation,
        // the form that would disturb the animator and add a watch.
        bool callShow;
        // What the pending operation reports once it goes on.
        std::vector<std::string> completes;
    };
    // Show is refused whenever the object is active, even during a hide animation, and Hide
    // whenever it is inactive.
    const Row rows[] = {
        {"Show while shown", false, [](ProbePanel& p) { p.Show(false, nullptr); }, true, {}},
        {"Show during the show animation",
         false,
         [this](ProbePanel& p) { p.Show(true, Note("shown")); },
         true,
         {"OnShowCompleted", "shown"}},
        {"Show during the hide animation",
         false,
         [this](ProbePanel& p) {
             p.Show(false, nullptr);
             p.Hide(true, Note("hidden"));
         },
         true,
         {"changed false in HideAnimation", "OnHideCompleted", "hidden"}},
        {"Hide while hidden", false, [](ProbePanel&) {}, false, {}},
        {"Hide after a hide",
         false,
         [](ProbePanel& p) {
             p.Show(false, nullptr);
             p.Hide(false, nullptr);
         },
         false,
         {}},
        {"Show on a panel that starts active", true, [](ProbePanel&) {}, true, {}},
    };
    for (const Row& row : rows) {
        ProbePanel& panel = MakePanel(true, row.startActive);
        row.setUp(panel);
        // Lets a pending animation move off its start, so that a restart by the refused call would
        // show in the animator's time.
        for (int i = 0; i < 5; ++i) {
            engine.Step(kFrame);
        }
        log.clear();
        // State, flag, animator position and pending waits are noted before the call; each must be
        // the same after it.
        const ShowState state = panel.CurrentShowState();
        const bool active = panel.Object().ActiveSelf();
        const AnimatorStateInfo before = animator->CurrentStateInfo(0);
        const std::size_t watches = LateCalls(panel.Object());

        try {
            if (row.callShow) {
                panel.Show(true, Note("refused"));
            } else {
                panel.Hide(true, Note("refused"));
            }
            ADD_FAILURE() << row.name << " went through";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "") << row.name;
        }
        EXPECT_TRUE(log.empty()) << row.name;
        EXPECT_EQ(panel.CurrentShowState(), state) << row.name;
        EXPECT_EQ(panel.Object().ActiveSelf(), active) << row.name;
        EXPECT_EQ(animator->CurrentStateInfo(0).nameHash, before.nameHash) << row.name;
        // Exact comparison is right here, as no frame is stepped between the two readings.
        EXPECT_EQ(animator->CurrentStateInfo(0).normalizedTime, before.normalizedTime) << row.name;
        EXPECT_EQ(LateCalls(panel.Object()), watches) << row.name;

        // What was under way finishes as it would have.
        for (int i = 0; i < 120; ++i) {
            engine.Step(kFrame);
        }
        // The refused callback must not turn up later either. 120 frames are enough for the
        // longest case, a show with 95 frames left.
        EXPECT_EQ(log, row.completes) << row.name;
        log.clear();
        // Removes the panel so that it cannot write to the log during the next row.
        engine.DestroyAtOnce(panel.Object());
    }
}

// The active flag decides what is allowed: Show throws although the state is Hide, and Hide works
// although the panel was never shown.
TEST_F(ShowHidableTest, APanelThatStartsActiveIsShowingInTheHideStateAndHides) {
    for (const bool animate : {false, true}) {
        log.clear();
        ProbePanel& panel = MakePanel(true, true);
        EXPECT_TRUE(panel.Showing());
        EXPECT_EQ(panel.CurrentShowState(), ShowState::Hide);
        EXPECT_THROW(panel.Show(false, nullptr), std::logic_error);

        panel.Hide(animate, Note("hidden"));
        if (animate) {
            EXPECT_EQ(panel.CurrentShowState(), ShowState::HideAnimation);
            StepUntilCompleted("Hide", [&] { return !log.empty(); });
        }
        EXPECT_EQ(log, (std::vector<std::string>{"changed false in HideAnimation",
                                                 "OnHideCompleted", "hidden"}))
            << animate;
        EXPECT_FALSE(panel.Showing());
        EXPECT_EQ(panel.CurrentShowState(), ShowState::Hide);
        engine.DestroyAtOnce(panel.Object());
    }
}

// Show and ShowAnimation switch the object on if it is off, Hide switches it off if it is on, and
// HideAnimation leaves it alone. The event is raised only when the flag really changes.
TEST_F(ShowHidableTest, SettingTheStateMovesTheActiveFlagOnlyWhereItMust) {
    ProbePanel& panel = MakePanel(false);
    struct Step {
        ShowState state;
        bool active;
        std::vector<std::string> events;
    };
    // Each step starts from the state the one before it left. The third goes from HideAnimation to
    // Show on an inactive object, so the event still names HideAnimation: the flag moves before
    // the state is stored.
    const Step steps[] = {
        {ShowState::Hide, false, {}},           // already there: nothing
        {ShowState::HideAnimation, false, {}},  // never switches the flag
        {ShowState::Show, true, {"changed true in HideAnimation"}},
        {ShowState::ShowAnimation, true, {}},
        {ShowState::HideAnimation, true, {}},
        {ShowState::Hide, false, {"changed false in HideAnimation"}},
        {ShowState::ShowAnimation, true, {"changed true in Hide"}},
    };
    for (const Step& step : steps) {
        log.clear();
        panel.SetCurrentShowState(step.state);
        EXPECT_EQ(panel.CurrentShowState(), step.state) << Name(step.state);
        EXPECT_EQ(panel.Showing(), step.active) << Name(step.state);
        EXPECT_EQ(log, step.events) << Name(step.state);
    }
}

TEST_F(ShowHidableTest, DependObjectsFollowThePanelAndDestroyedOnesAreSkipped) {
    ProbePanel& panel = MakePanel(true);
    SceneObject& dimmer = engine.CreateObject("Dimmer");
    SceneObject& gone = engine.CreateObject("Gone");
    dimmer.SetActive(false);
    panel.SetDependObjects({Ref<SceneObject>(dimmer), Ref<SceneObject>(gone)});
    // Destroyed after the panel was given a reference to it, so the panel meets a dead entry in
    // its list at every show and hide below.
    engine.DestroyAtOnce(gone);

    panel.Show(true, nullptr);
    EXPECT_TRUE(dimmer.ActiveSelf());
    panel.Hide(true, nullptr);
    // Still up while the hide animation plays.
    EXPECT_TRUE(dimmer.ActiveSelf());
    // The dimmer goes off together with the panel, at the end of the hide and not at its start.
    StepUntilCompleted("Hide", [&] { return !panel.Showing(); });
    EXPECT_FALSE(dimmer.ActiveSelf());

    // The same pairing has to hold when neither call is animated.
    panel.Show(false, nullptr);
    EXPECT_TRUE(dimmer.ActiveSelf());
    panel.Hide(false, nullptr);
    EXPECT_FALSE(dimmer.ActiveSelf());
}

TEST_F(ShowHidableTest, AShowCutShortByAnOutsideDeactivationNeverCompletesAndCanStartAgain) {
    ProbePanel& panel = MakePanel(true);
    panel.Show(true, Note("first"));
    for (int i = 0; i < 10; ++i) {
        engine.Step(kFrame);
    }
    // Switches the object off behind the panel's back: no event is raised and the state stays
    // ShowAnimation.
    panel.Object().SetActive(false);
    // 200 frames, twice what the show needs, to prove that the interrupted show does not complete
    // later.
    for (int i = 0; i < 200; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"changed true in Hide"}));
    EXPECT_EQ(panel.CurrentShowState(), ShowState::ShowAnimation);
    EXPECT_EQ(LateCalls(panel.Object()), 0u);

    log.clear();
    // Allowed because the object is inactive, whatever the state says. The event therefore names
    // the stale ShowAnimation, and "first" is never called.
    panel.Show(true, Note("second"));
    EXPECT_TRUE(panel.Showing());
    EXPECT_EQ(log, (std::vector<std::string>{"changed true in ShowAnimation"}));
    log.clear();
    StepUntilCompleted("Show", [&] { return !log.empty(); });
    EXPECT_EQ(log, (std::vector<std::string>{"OnShowCompleted", "second"}));
}

TEST_F(ShowHidableTest, AnAnimatorThatCannotStepDoesNotHoldThePanelUp) {
    struct Row {
        const char* name;
        std::function<void(ProbePanel&, Animator&)> breakIt;
    };
    // In both cases the animator's time would stand still, so waiting for 0.99 would never end.
    // The panel has to finish at once, before any frame is stepped.
    const Row rows[] = {
        {"disabled animator", [](ProbePanel&, Animator& a) { a.SetEnabled(false); }},
        {"inactive parent",
         [this](ProbePanel& p, Animator&) {
             SceneObject& parent = engine.CreateObject("Closed");
             parent.SetActive(false);
             p.GetTransform().SetParent(&parent.GetTransform());
         }},
    };
    for (const Row& row : rows) {
        log.clear();
        ProbePanel& panel = MakePanel(true);
        // Done before the show, since the panel looks at whether the animator can run when the
        // animation is about to start.
        row.breakIt(panel, *animator);
        panel.Show(true, Note("shown"));
        EXPECT_EQ(panel.CurrentShowState(), ShowState::Show) << row.name;
        // Only the last entry matters here: it is the callback, which comes after the event and
        // the hook.
        EXPECT_EQ(log.back(), "shown") << row.name;
        panel.Hide(true, Note("hidden"));
        EXPECT_EQ(panel.CurrentShowState(), ShowState::Hide) << row.name;
        EXPECT_EQ(log.back(), "hidden") << row.name;
    }
}

TEST_F(ShowHidableTest, ADestroyedAnimatorEndsTheWatch) {
    ProbePanel& panel = MakePanel(true);
    panel.Show(true, Note("shown"));
    engine.Step(kFrame);
    // The fixture's animator pointer is dead from here on, so the checks below ask the panel and
    // the log only.
    engine.DestroyAtOnce(*animator);
    engine.Step(kFrame);
    // Losing the animator counts as the end of the animation: the panel completes on the next
    // frame instead of waiting for good.
    EXPECT_EQ(panel.CurrentShowState(), ShowState::Show);
    EXPECT_EQ(log.back(), "shown");
}

TEST(PanelAnimationsTest, PopsInAndOutAndRestsFullyVisibleBetween) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Panel");
    object.SetActive(false);
    auto& panel = object.AddBehaviour<ShowHidable>();
    // 0.25 s is 15 frames and 0.2 s is 12. Frames 14 and 11 stand at 0.933 and 0.917, short of
    // 0.99, so completion falls on the last frame each time.
    panel.SetAnim(PanelAnimations::Add(object, 0.25f, 0.2f));
    const auto* group = object.GetBehaviour<AlphaGroup>();
    ASSERT_NE(group, nullptr);
    const auto scale = [&] { return object.GetTransform().LocalScale().x; };

    int frames = 0;
    bool shown = false;
    panel.Show(true, [&] { shown = true; });
    // Small and transparent before the first step, so the panel does not flash at full size for a
    // frame.
    EXPECT_FLOAT_EQ(scale(), PanelAnimations::HIDDEN_SCALE);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    float previous = scale();
    // The cap ends the loop if the callback never comes; the frame count then fails instead of the
    // test hanging.
    while (!shown && frames < 100) {
        engine.Step(kFrame);
        ++frames;
        // The scale may not dip on its way up, which rules out a bounce.
        EXPECT_GE(scale(), previous);
        previous = scale();
        // A straight line would stand at about 0.893 in scale and 0.467 in alpha here.
        if (frames == 7) {
            // Eased out: past the straight line's 0.8 + 0.2 * 7 / 15 by now.
            EXPECT_GT(scale(), 0.8f + 0.2f * 7.0f / 15.0f);
            EXPECT_GT(group->Alpha(), 7.0f / 15.0f);
        }
    }
    EXPECT_EQ(frames, 15);
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);
    EXPECT_NEAR(group->Alpha(), 1.0f, 1e-3f);

    frames = 0;
    bool hidden = false;
    panel.Hide(true, [&] { hidden = true; });
    while (!hidden && frames < 100) {
        engine.Step(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 12);
    // The object is off by now but keeps this nearly transparent pose, so the next show has to
    // reset it.
    EXPECT_LT(group->Alpha(), 0.01f);

    // Shown without animation after an animated hide: at rest, not at the hide's last pose.
    panel.Show(false, nullptr);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);

    // A duration of zero is refused when the animations are added, not when they are first played.
    EXPECT_THROW(PanelAnimations::Add(engine.CreateObject("Bad"), 0.0f, 0.2f),
                 std::invalid_argument);
}

}  // namespace
}  // namespace slicefall
