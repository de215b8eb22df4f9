/*
 * Checks how a change of the stored money total reaches the screen, first as a counter that rolls
 * towards it and then as the signed, coloured text of a single gain or loss. The fixture changes
 * the total through ResourceManager, steps the engine one frame at a time and compares what the
 * counter shows with the total. The total belongs to the engine and the counter follows it by
 * subscription, so each test starts from a fresh engine and the default of 1000.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/progression/ResourceManager.h"
#include "game/screens/effects/MoneyUIEffect.h"
#include "game/screens/play/CoinsText.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

class MoneyDisplay : public ::testing::Test {
  protected:
    // The text is added before the counter on the same object, so it is already there when the
    // counter first writes the total.
    MoneyDisplay() {
        SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddBehaviour<Canvas>();
        canvas.AddBehaviour<RectTransform>();
        counterObject = &engine.CreateObject("Counter", &canvas.GetTransform());
        counterObject->AddBehaviour<RectTransform>();
        text = &counterObject->AddBehaviour<UiText>();
        counter = &counterObject->AddBehaviour<CoinsText>();
    }

    // Frames until the counter shows the money, or -1 if it overshot on the way.
    int FramesToReach(int limit) {
        // Goal and start are read once, before the first step, so call this right after changing
        // the money.
        const int goal = ResourceManager::Money(engine);
        const int start = counter->Coins();
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Step(kFrame);
            const int shown = counter->Coins();
            // The product turns negative once the counter is past the goal, in either direction:
            // from 1000 to 1200, showing 1210 gives 200 * -10. On the goal it is 0.
            if ((goal - start) * (goal - shown) < 0) {
                return -1;
            }
            if (shown == goal) {
                return frame;
            }
        }
        // One more than the limit, so a roll that never ends fails the callers' upper bounds just
        // as -1 fails their lower ones.
        return limit + 1;
    }

    Engine engine;
    SceneObject* counterObject = nullptr;
    UiText* text = nullptr;
    CoinsText* counter = nullptr;
};

TEST_F(MoneyDisplay, SmallChangesShowAtOnceAndLargeOnesRollForHalfASecond) {
    EXPECT_EQ(text->Text(), "1000");  // shown at once when enabled
    struct Row {
        int gain;
        int fewest;
        int most;
    };
    // The gains add up: 1000, 1001, 1201, 1211, 911. A gain of 10 must take exactly 10 frames, one
    // coin a frame, while 200 and -300 both take about the 30 frames of half a second.
    for (const Row row : {Row{1, 1, 1}, Row{200, 27, 31}, Row{10, 10, 10}, Row{-300, 27, 31}}) {
        ResourceManager::SetMoney(engine, ResourceManager::Money(engine) + row.gain);
        const int frames = FramesToReach(60);
        EXPECT_GE(frames, row.fewest) << row.gain;
        EXPECT_LE(frames, row.most) << row.gain;
        EXPECT_EQ(text->Text(), std::to_string(ResourceManager::Money(engine)));
    }
}

TEST_F(MoneyDisplay, ASecondChangeDuringARollTakesTheWholeTimeAgain) {
    ResourceManager::SetMoney(engine, 1200);
    for (int i = 0; i < 15; ++i) {
        engine.Step(kFrame);
    }
    // Guards the test itself: the first roll must still be under way when the second change comes.
    ASSERT_LT(counter->Coins(), 1200);
    ResourceManager::SetMoney(engine, 2000);
    const int frames = FramesToReach(60);
    EXPECT_GE(frames, 27);
    EXPECT_LE(frames, 31);

    // Disabled and enabled again: the total at once, and still one roll per change.
    counter->SetEnabled(false);
    ResourceManager::SetMoney(engine, 5000);
    counter->SetEnabled(true);
    EXPECT_EQ(counter->Coins(), 5000);
    // A count of 2 would mean that enabling again subscribed without the earlier subscription
    // having been dropped.
    EXPECT_EQ(ResourceManager::MoneyChanged(engine).SubscriberCount(), 1u);
}

TEST(MoneyUIEffectTest, EarnedMoneyIsWhiteWithAPlusSpentIsRedWithAMinus) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Effect");
    auto& text = object.AddBehaviour<UiText>();
    auto& effect = object.AddBehaviour<MoneyUIEffect>();
    effect.SetText(&text);
    effect.SetMoney(25);
    effect.SetEarn(true);
    EXPECT_EQ(text.Text(), "+25");
    EXPECT_EQ(text.GetColor(), (Color{1, 1, 1, 1}));
    effect.SetEarn(false);
    EXPECT_EQ(text.Text(), "-25");
    EXPECT_EQ(text.GetColor(), (Color{1, 0, 0, 1}));
    // The spent sign is still set from above, and zero gets it like any other amount.
    effect.SetMoney(0);
    EXPECT_EQ(text.Text(), "-0");
}

}  // namespace
}  // namespace slicefall
