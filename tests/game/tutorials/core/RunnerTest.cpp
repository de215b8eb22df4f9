/*
 * Checks how the core TutorialManager runs tutorials one after another and how it switches buttons
 * off and on again. Tutorials here are SimpleTutorial objects whose action receives a done
 * callback; the runner starts one, polls for its completion on later frames, pauses, then goes on
 * to the next or ends the run. Tests step the engine and compare game times, allowing a few frames
 * for the polling. The rest covers refused input, the current instance of each engine and access
 * to the shared panels before they exist.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "game/tutorials/core/SharedUIManager.h"
#include "game/tutorials/core/SimpleTutorial.h"
#include "game/tutorials/core/TutorialManager.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;
// The pause in seconds expected after each tutorial, including the last one.
constexpr double kPause = 0.2;

// The using-declaration lets the tests read the list of switched-off buttons directly.
class Manager : public Core::TutorialManager {
  public:
    using Core::TutorialManager::DeActivatedButtons;
};

// A tutorial that starts when executed and completes when the test says so.
struct ManualTutorial {
    // The action captures this and the engine by reference, so the object must stay in place and
    // both must be alive when the tutorial is executed.
    explicit ManualTutorial(Engine& engine) {
        tutorial = std::make_shared<SimpleTutorial>([this, &engine](SimpleTutorial::Action done) {
            startedAt = engine.GetTime().GameTime();
            finish = std::move(done);
        });
    }
    std::shared_ptr<SimpleTutorial> tutorial;
    // Filled in when the tutorial is executed, so a test may call it only after the start.
    SimpleTutorial::Action finish;
    // Negative means not started. Zero would not do, because a tutorial shown before the first
    // step starts at game time 0.
    double startedAt = -1.0;
};

class RunnerTest : public ::testing::Test {
  protected:
    double Now() { return engine.GetTime().GameTime(); }

    // Steps until `done` holds, asserting `meanwhile` on every frame before; the game time then.
    template <class Done, class Meanwhile>
    double RunUntil(Done done, Meanwhile meanwhile) {
        // The limit of 600 frames, about 10 s, turns a condition that never holds into a failure
        // instead of an endless loop. The condition is tested before meanwhile, so meanwhile does
        // not run once it holds.
        for (int i = 0; i < 600 && !done(); ++i) {
            meanwhile();
            engine.Step(kFrame);
        }
        EXPECT_TRUE(done());
        return Now();
    }

    Engine engine;
    // Must be declared after the engine, since members are initialised in order of declaration and
    // this one is created by it.
    Manager& manager = engine.CreateObject("Tutorials").AddBehaviour<Manager>();
};

// The second starts only after the first completed and the pause passed; the run counts as
// showing from its start to the pause after its last tutorial.
TEST_F(RunnerTest, ARunShowsItsTutorialsInTurnWithAPauseAfterEach) {
    ManualTutorial first(engine);
    ManualTutorial second(engine);
    manager.ShowTutorials({first.tutorial, second.tutorial});
    // The first tutorial starts inside ShowTutorials, before any frame is stepped.
    EXPECT_EQ(first.startedAt, 0.0);
    EXPECT_EQ(manager.CurrentTutorial(), first.tutorial.get());

    // Half a second is longer than the pause, so this shows that the second tutorial waits for
    // completion and not merely for time to pass.
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_LT(second.startedAt, 0.0);
    first.finish();
    const double firstDone = Now();
    RunUntil([&] { return second.startedAt >= 0.0; },
             [&] {
                 ASSERT_TRUE(manager.ShowingTutorial());
                 ASSERT_EQ(manager.CurrentTutorial(), first.tutorial.get());
             });
    EXPECT_GE(second.startedAt - firstDone, kPause);
    // Completion is noticed on a frame and the pause ends on a frame, hence the allowance: the
    // second start must fall between 0.2 s and about 0.242 s after the first completion.
    EXPECT_LE(second.startedAt - firstDone, kPause + 2.5 * kFrame);
    EXPECT_EQ(manager.CurrentTutorial(), second.tutorial.get());

    second.finish();
    const double secondDone = Now();
    const double ended =
        RunUntil([&] { return !manager.ShowingTutorial(); },
                 [&] { ASSERT_EQ(manager.CurrentTutorial(), second.tutorial.get()); });
    EXPECT_GE(ended - secondDone, kPause);
    EXPECT_LE(ended - secondDone, kPause + 2.5 * kFrame);
    EXPECT_EQ(manager.CurrentTutorial(), nullptr);
}

// Completing inside Execute does not skip the check on the next frame, after which the
// pause starts.
TEST_F(RunnerTest, ASynchronousCompletionStillWaitsForTheNextCheckAndThePause) {
    int executed = 0;
    auto instant = std::make_shared<SimpleTutorial>([&](SimpleTutorial::Action done) {
        ++executed;
        done();
    });
    manager.ShowTutorial(instant);
    EXPECT_EQ(executed, 1);
    EXPECT_TRUE(manager.ShowingTutorial());
    const double ended = RunUntil([&] { return !manager.ShowingTutorial(); }, [] {});
    // Game time began at 0, so ended is also the length of the run. One frame for the check plus
    // the pause is about 0.217 s; the small subtraction absorbs rounding.
    EXPECT_GE(ended, kFrame + kPause - 1e-6);
    EXPECT_LE(ended, kPause + 2.5 * kFrame);
    EXPECT_EQ(executed, 1);
}

TEST_F(RunnerTest, ARunWithAMissingTutorialIsRefusedBeforeAnythingRuns) {
    ManualTutorial first(engine);
    // The missing entry comes second, so the whole list must be checked before the valid first
    // tutorial is started.
    EXPECT_THROW(manager.ShowTutorials({first.tutorial, nullptr}), std::invalid_argument);
    EXPECT_LT(first.startedAt, 0.0);
    EXPECT_FALSE(manager.ShowingTutorial());
    EXPECT_EQ(manager.RoutineCount(), 0u);
}

TEST_F(RunnerTest, EveryNewManagerBecomesTheInstance) {
    EXPECT_EQ(Core::TutorialManager::Instance(engine), &manager);
    auto& later = engine.CreateObject("Later").AddBehaviour<Core::TutorialManager>();
    EXPECT_EQ(Core::TutorialManager::Instance(engine), &later);
    engine.DestroyAtOnce(later.Object());
    // Destroying the newest manager leaves no instance at all; the older one is still alive but
    // does not take its place.
    EXPECT_EQ(Core::TutorialManager::Instance(engine), nullptr);
}

TEST_F(RunnerTest, ThePanelsCannotBeReadBeforeTheSharedUIExists) {
    EXPECT_THROW(Core::TutorialManager::GetTutorialPanel(engine), std::logic_error);
    EXPECT_THROW(Core::TutorialManager::GetUIHighlightPanel(engine), std::logic_error);
    EXPECT_THROW(Core::TutorialManager::GetGestureHighlightPanel(engine), std::logic_error);
    EXPECT_THROW(SharedUIManager::GetConsentPanel(engine), std::logic_error);
    // Clearing the highlight needs the shared UI too, so it throws just as the getters do.
    EXPECT_THROW(manager.ClearHighlightUI(), std::logic_error);
}

// Already non-interactive buttons are taken too and so come back interactive; the list keeps
// its entries, so a second clear switches the same buttons on again.
TEST_F(RunnerTest, DeActivatedButtonsComeBackOnEveryClear) {
    auto button = [&](const char* name, bool active) -> Button& {
        SceneObject& object = engine.CreateObject(name);
        object.SetActive(active);
        return object.AddBehaviour<Button>();
    };
    Button& plain = button("Plain", true);
    Button& alreadyOff = button("AlreadyOff", true);
    alreadyOff.SetInteractable(false);
    Button& spared = button("Spared", true);
    Button& hidden = button("Hidden", false);
    hidden.SetInteractable(false);
    Button& destroyed = button("Destroyed", true);

    // Plain, AlreadyOff and Destroyed are taken, which makes three entries. Spared is on the
    // exception list and Hidden is on an inactive object.
    manager.DeActivateAllActiveButtons({&spared});
    EXPECT_FALSE(plain.Interactable());
    EXPECT_FALSE(destroyed.Interactable());
    EXPECT_TRUE(spared.Interactable());
    ASSERT_EQ(manager.DeActivatedButtons().size(), 3u);
    EXPECT_TRUE(manager.DeActivatedButtons()[0].Is(&plain));
    EXPECT_TRUE(manager.DeActivatedButtons()[1].Is(&alreadyOff));

    // The entry of the destroyed button stays in the list, so clearing must pass over it without
    // touching the button.
    engine.DestroyAtOnce(destroyed.Object());
    engine.Step(kFrame);
    for (int round = 0; round < 2; ++round) {
        // Switched off again in each round; otherwise the second round would pass even if the
        // clear did nothing.
        plain.SetInteractable(false);
        manager.ClearDeActivatedButtons();
        EXPECT_TRUE(plain.Interactable()) << round;
        EXPECT_TRUE(alreadyOff.Interactable()) << round;
        // Hidden was not taken into the list, so clearing must leave it off.
        EXPECT_FALSE(hidden.Interactable()) << round;
        EXPECT_EQ(manager.DeActivatedButtons().size(), 3u) << round;
    }
}

}  // namespace
}  // namespace slicefall
