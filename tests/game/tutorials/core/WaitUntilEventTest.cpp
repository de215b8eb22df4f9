#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/NamedEvents.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "game/screens/widgets/SimpleBtn.h"
#include "game/tutorials/core/TutorialPanel.h"
#include "game/tutorials/core/WaitUntilEvent.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

class Host : public Behaviour {};

// An object with events of two and three arguments.
class Mover : public NamedEvents {
  public:
    Mover() {
        AddNamedEvent("Moved", moved);
        AddNamedEvent("Hit", hit);
    }
    Event<int, float> moved;
    Event<int, int, std::string> hit;
};

Routine WaitThenMark(std::shared_ptr<WaitObject> wait, std::shared_ptr<bool> resumed) {
    co_await Wait::For(wait);
    *resumed = true;
}

class WaitUntilEventTest : public ::testing::Test {
  protected:
    WaitUntilEventTest() {
        SceneObject& object = engine.CreateObject("Collect");
        object.AddBehaviour<Button>();
        btn = &object.AddBehaviour<SimpleBtn>();
    }

    Engine engine;
    Host& host = engine.CreateObject("Host").AddBehaviour<Host>();
    TutorialPanel& panel = engine.CreateObject("TutorialPanel").AddBehaviour<TutorialPanel>();
    SimpleBtn* btn = nullptr;
};

// The press completes the wait at once; the routine resumes on the scheduler's next check;
// the handler is gone, so a second press reaches nobody.
TEST_F(WaitUntilEventTest, TheFirstNextPressCompletesAndTheSecondReachesNobody) {
    auto wait = std::make_shared<WaitUntilEvent<>>(panel, "ClickedNext");
    EXPECT_EQ(panel.ClickedNext().SubscriberCount(), 1u);
    auto resumedFor = std::make_shared<bool>(false);
    auto resumedEnumerator = std::make_shared<bool>(false);
    host.StartRoutine(WaitThenMark(wait, resumedFor));
    host.StartRoutine([](Routine inner, std::shared_ptr<bool> resumed) -> Routine {
        co_await std::move(inner);
        *resumed = true;
    }(wait->AsEnumerator(), resumedEnumerator));
    engine.Step(kFrame);
    EXPECT_FALSE(wait->IsCompleted());
    EXPECT_TRUE(wait->KeepWaiting());

    panel.OnClickNext();
    EXPECT_TRUE(wait->IsCompleted());
    EXPECT_FALSE(wait->KeepWaiting());
    EXPECT_FALSE(*resumedFor);
    EXPECT_EQ(panel.ClickedNext().SubscriberCount(), 0u);
    engine.Step(kFrame);
    EXPECT_TRUE(*resumedFor);
    EXPECT_TRUE(*resumedEnumerator);

    panel.OnClickNext();
    EXPECT_TRUE(wait->IsCompleted());
    EXPECT_EQ(panel.ClickedNext().SubscriberCount(), 0u);
}

// The callback sees the button before the wait counts as complete; Result then holds the same
// button; a later press calls nothing.
TEST_F(WaitUntilEventTest, AClickWaitKeepsThePressedButtonAfterItsCallback) {
    std::shared_ptr<WaitUntilEvent<SimpleBtn&>> wait;
    std::vector<SimpleBtn*> called;
    bool completedDuringCallback = true;
    bool resultDuringCallback = true;
    wait = std::make_shared<WaitUntilEvent<SimpleBtn&>>(*btn, "Clicked", [&](SimpleBtn& pressed) {
        called.push_back(&pressed);
        completedDuringCallback = wait->IsCompleted();
        resultDuringCallback = wait->Result().has_value();
    });
    EXPECT_FALSE(wait->Result().has_value());

    btn->GetBehaviour<Button>()->ReceiveClick();
    EXPECT_EQ(called, std::vector<SimpleBtn*>{btn});
    EXPECT_FALSE(completedDuringCallback);
    EXPECT_FALSE(resultDuringCallback);
    EXPECT_TRUE(wait->IsCompleted());
    ASSERT_TRUE(wait->Result().has_value());
    EXPECT_EQ(&std::get<0>(*wait->Result()), btn);

    btn->GetBehaviour<Button>()->ReceiveClick();
    EXPECT_EQ(called.size(), 1u);
    EXPECT_EQ(btn->Clicked().SubscriberCount(), 0u);
}

TEST_F(WaitUntilEventTest, SeveralArgumentsArriveTogetherInTheResult) {
    Mover mover;
    WaitUntilEvent<int, float> moved(mover, "Moved");
    WaitUntilEvent<int, int, std::string> hit(mover, "Hit");
    mover.moved.Raise(3, 1.5f);
    mover.hit.Raise(1, 2, "blade");
    mover.moved.Raise(4, 2.5f);
    ASSERT_TRUE(moved.Result().has_value());
    EXPECT_EQ(*moved.Result(), std::make_tuple(3, 1.5f));
    ASSERT_TRUE(hit.Result().has_value());
    EXPECT_EQ(*hit.Result(), std::make_tuple(1, 2, std::string("blade")));
}

// A name the target does not have, or an event of another shape, fails at construction and
// leaves nothing subscribed.
TEST_F(WaitUntilEventTest, AnUnknownOrMismatchedEventIsRefusedAtConstruction) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"unknown name", [&] { WaitUntilEvent<> w(panel, "Clicked"); }},
        {"other case", [&] { WaitUntilEvent<> w(panel, "clickedNext"); }},
        {"too few arguments", [&] { WaitUntilEvent<> w(*btn, "Clicked"); }},
        {"too many arguments", [&] { WaitUntilEvent<SimpleBtn&> w(panel, "ClickedNext"); }},
        {"other argument type", [&] { WaitUntilEvent<int> w(*btn, "Clicked"); }},
        {"pointer for reference", [&] { WaitUntilEvent<SimpleBtn*> w(*btn, "Clicked"); }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.make(), std::invalid_argument) << c.what;
        EXPECT_EQ(panel.ClickedNext().SubscriberCount(), 0u) << c.what;
        EXPECT_EQ(btn->Clicked().SubscriberCount(), 0u) << c.what;
    }
}

// Its handler points at the wait object, so a dropped wait must take it along; one that
// outlives its target has nothing left to remove.
TEST_F(WaitUntilEventTest, AWaitDroppedEarlyOrOutlivingItsTargetIsHarmless) {
    {
        WaitUntilEvent<SimpleBtn&> dropped(*btn, "Clicked", [](SimpleBtn&) { FAIL(); });
        EXPECT_EQ(btn->Clicked().SubscriberCount(), 1u);
    }
    EXPECT_EQ(btn->Clicked().SubscriberCount(), 0u);
    btn->GetBehaviour<Button>()->ReceiveClick();

    auto outliving = std::make_unique<WaitUntilEvent<>>(panel, "ClickedNext");
    const std::weak_ptr<NamedEvents::Binding> event = panel.FindNamedEvent("ClickedNext");
    engine.DestroyAtOnce(panel.Object());
    engine.Step(kFrame);
    ASSERT_TRUE(event.expired());  // the panel's memory is gone, not just marked
    outliving.reset();  // must not reach into the freed panel (the sanitizer build tells)
}

}  // namespace
}  // namespace slicefall
