/*
 * Builds single buttons and widgets on a bare canvas and checks what they show and when they can
 * be clicked. The fixture owns the engine, and MakeButton assembles an object through a template,
 * letting a test attach its own child texts and icons during the build. A test then hands the
 * widget a view model or changes the money, steps a frame where the update is due on one, and
 * reads back the texts, the active flags and the clickable state.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/ResourceManager.h"
#include "game/screens/buttons/CollectButton.h"
#include "game/screens/buttons/MainUpgradeBtn.h"
#include "game/screens/buttons/PartUpgradeBtn.h"
#include "game/screens/widgets/ExpandButton.h"
#include "game/screens/widgets/FollowerUI.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

class TileButtons : public ::testing::Test {
  protected:
    TileButtons() {
        SceneObject& canvasObject = engine.CreateObject("Canvas");
        canvasObject.AddBehaviour<Canvas>();
        canvasObject.AddBehaviour<RectTransform>();
        canvas = &canvasObject.GetTransform();
    }

    SceneObject& Widget(const std::string& name, Transform* parent) {
        SceneObject& object = engine.CreateObject(name, parent);
        object.AddBehaviour<RectTransform>();
        return object;
    }
    UiText& Text(const std::string& name, Transform* parent) {
        return Widget(name, parent).AddBehaviour<UiText>();
    }

    // A button object as the screens build them: rectangle, image, widget, then the behaviour.
    template <class T>
    T& MakeButton(const std::function<void(T&, SceneObject&)>& wire) {
        // Filled by the callback, which runs inside Instantiate. The callback holds references to
        // this call's locals, so source must not be kept or run after the method returns.
        T* made = nullptr;
        const Template source{"Button", [&](SceneObject& root) {
                                  root.GetTransform().SetParent(canvas, false);
                                  root.AddBehaviour<RectTransform>();
                                  root.AddBehaviour<UiImage>();
                                  root.AddBehaviour<Button>();
                                  made = &root.AddBehaviour<T>();
                                  wire(*made, root);
                              }};
        engine.Instantiate(source, nullptr, {});
        return *made;
    }

    Engine engine;
    Transform* canvas = nullptr;
};

TEST_F(TileButtons, ACoinUpgradeIsClickableExactlyWhileAffordable) {
    UiText* title = nullptr;
    UiText* level = nullptr;
    UiText* price = nullptr;
    SceneObject* priceGroup = nullptr;
    SceneObject* videoGroup = nullptr;
    auto& button = MakeButton<PartUpgradeBtn>([&](PartUpgradeBtn& b, SceneObject& root) {
        title = &Text("Title", &root.GetTransform());
        level = &Text("Level", &root.GetTransform());
        priceGroup = &Widget("Price", &root.GetTransform());
        price = &priceGroup->AddBehaviour<UiText>();
        videoGroup = &Widget("Video", &root.GetTransform());
        b.SetTexts(title, level);
        b.SetPriceWidgets(price, priceGroup, videoGroup);
        // The first look is for a button that can be clicked, the second for one that cannot; the
        // shape checks below tell them apart.
        b.SetLooks({BasicShapes::ROUNDED_RECT, {0, 0, 1, 1}},
                   {BasicShapes::BOX, {0.5f, 0.5f, 0.5f, 1}});
    });
    const UiImage& image = *button.GetBehaviour<UiImage>();
    // The terms say no video, coins, price 1000; the property is its id, title, level and value.
    button.SetMViewModel({{false, true, 1000}, {"Speed", "Blade Speed", 3, 6.5f}});
    EXPECT_EQ(title->Text(), "Blade Speed");
    EXPECT_EQ(level->Text(), "Level 3");
    EXPECT_EQ(price->Text(), "1000");
    EXPECT_TRUE(priceGroup->ActiveSelf());
    EXPECT_FALSE(videoGroup->ActiveSelf());

    engine.Step(kFrame);  // money 1000, price 1000
    EXPECT_TRUE(button.Intractable());
    EXPECT_TRUE(button.GetBehaviour<Button>()->Interactable());
    // One coin short of the price, so the flag, the Button behaviour and the look must all switch
    // over.
    ResourceManager::SetMoney(engine, 999);
    engine.Step(kFrame);
    EXPECT_FALSE(button.Intractable());
    EXPECT_FALSE(button.GetBehaviour<Button>()->Interactable());
    EXPECT_EQ(image.GetShape(), BasicShapes::BOX);

    // Paid by video: the old price text stays, the badge shows, and no money is needed.
    button.SetMViewModel({{true, false, 5}, {"Speed", "Blade Speed", 4, 7.0f}});
    EXPECT_EQ(price->Text(), "1000");
    EXPECT_FALSE(priceGroup->ActiveSelf());
    EXPECT_TRUE(videoGroup->ActiveSelf());
    ResourceManager::SetMoney(engine, 0);
    engine.Step(kFrame);
    EXPECT_TRUE(button.Intractable());
    EXPECT_EQ(image.GetShape(), BasicShapes::ROUNDED_RECT);
}

TEST_F(TileButtons, AnUpgradeFollowsTheMoneyAsItChangesEvenWhileHidden) {
    // No texts, price widgets or looks are set, so the button has to take its view models without
    // them.
    auto& button = MakeButton<PartUpgradeBtn>([](PartUpgradeBtn&, SceneObject&) {});
    ResourceManager::SetMoney(engine, 10);
    button.SetMViewModel({{false, true, 500}, {"Speed", "Blade Speed", 3, 6.5f}});
    EXPECT_FALSE(button.Intractable()) << "the terms are checked as they are shown";
    // 10 + 490 is exactly the 500 asked, and no Step lies between, so the change of money itself
    // must reach the button.
    ResourceManager::AddMoney(engine, 490);
    EXPECT_TRUE(button.Intractable()) << "no frame needed";
    button.Object().SetActive(false);
    // One below the price while the object is inactive. The change must not be lost: once the
    // object is active again and a frame has run, the button is off.
    ResourceManager::SetMoney(engine, 499);
    button.Object().SetActive(true);
    engine.Step(kFrame);
    EXPECT_FALSE(button.Intractable());
    button.SetMViewModel({{false, true, 400}, {"Speed", "Blade Speed", 4, 7.0f}});
    EXPECT_TRUE(button.Intractable()) << "a cheaper level on show";
}

TEST_F(TileButtons, AnOfferPastTheTopLevelIsNotForSale) {
    auto& button = MakeButton<PartUpgradeBtn>([](PartUpgradeBtn&, SceneObject&) {});
    ResourceManager::SetMoney(engine, 1000);
    for (const bool useCoins : {true, false}) {
        SCOPED_TRACE(useCoins ? "coins" : "video");
        // The first flag is the opposite of the second, so each pass has one way to pay. The 1000
        // coins cover the price of 10, which leaves the level as the sole ground for refusal.
        const LockDetails terms{!useCoins, useCoins, 10};
        button.SetMViewModel({terms, {"Speed", "Blade Speed", PrefKeys::MAX_PROPERTY_INDEX, 6.5f}});
        engine.Step(kFrame);
        EXPECT_TRUE(button.Intractable()) << "the top level is still sold";
        button.SetMViewModel(
            {terms, {"Speed", "Blade Speed", PrefKeys::MAX_PROPERTY_INDEX + 1, 6.5f}});
        engine.Step(kFrame);
        EXPECT_FALSE(button.Intractable());
    }
}

TEST_F(TileButtons, AGlobalUpgradeShowsItsSubtitle) {
    UiText* title = nullptr;
    UiText* subtitle = nullptr;
    auto& button = MakeButton<MainUpgradeBtn>([&](MainUpgradeBtn& b, SceneObject& root) {
        title = &Text("Title", &root.GetTransform());
        subtitle = &Text("Sub", &root.GetTransform());
        b.SetTexts(title, subtitle);
    });
    button.SetMViewModel(
        {"x1.10", {false, true, 250}, {"SpeedMultiplexer", "Game Speed", 1, 1.1f}});
    EXPECT_EQ(title->Text(), "Game Speed");
    EXPECT_EQ(subtitle->Text(), "x1.10");
    EXPECT_TRUE(button.UseCoins());
}

TEST_F(TileButtons, TheCollectButtonShowsTheBalanceAndGlowsOnRequest) {
    UiText* money = nullptr;
    Animator* glow = nullptr;
    auto& button = MakeButton<CollectButton>([&](CollectButton& b, SceneObject& root) {
        money = &Text("Money", &root.GetTransform());
        glow = &root.AddBehaviour<Animator>();
        glow->AddState("Idle");
        b.SetWidgets(money, glow);
    });
    int clicks = 0;
    // The comparison adds 1 only if the event carries this very button, so a wrong sender would
    // leave the count at 0.
    button.Clicked().Subscribe([&](SimpleBtn& clicked) { clicks += &clicked == &button; });
    engine.Step(kFrame);
    EXPECT_FALSE(button.Intractable());
    button.GetBehaviour<Button>()->ReceiveClick();  // nothing to collect: swallowed
    EXPECT_EQ(clicks, 0);
    // The amount is given to the button itself. The money the engine starts with did not make it
    // clickable a frame earlier.
    button.SetMoney(320);
    engine.Step(kFrame);
    EXPECT_EQ(money->Text(), "320");
    EXPECT_TRUE(button.Intractable());
    button.GetBehaviour<Button>()->ReceiveClick();
    EXPECT_EQ(clicks, 1);
    button.SetHighlighting(true);
    EXPECT_TRUE(button.Highlighting());
    // The flag is passed on to the animator as a bool of this name, so the two spellings have to
    // agree.
    EXPECT_TRUE(glow->GetBool("Highlighting"));
}

TEST_F(TileButtons, TheExpandButtonFoldsWithItsSignAndGlowsThroughItsEffect) {
    // This widget is put together by hand, without a Button behaviour: the click below goes
    // straight to its own ReceiveClick.
    SceneObject& root = Widget("Expand", canvas);
    auto& text = Text("Sign", &root.GetTransform());
    SceneObject& glow = Widget("Glow", &root.GetTransform());
    auto& fold = root.AddBehaviour<Animator>();
    fold.AddState("Open");
    auto& button = root.AddBehaviour<ExpandButton>();
    button.SetWidgets(&fold, &text, &glow);
    int clicks = 0;
    button.Clicked().Subscribe([&](ExpandButton&) { ++clicks; });
    button.SetExpand(true);
    // The sign shows what a click would do: minus while open, plus while folded.
    EXPECT_EQ(text.Text(), "-");
    EXPECT_TRUE(button.Expand());
    button.SetExpand(false);
    EXPECT_EQ(text.Text(), "+");
    EXPECT_FALSE(button.Expand());
    button.SetHighlighting(false);
    EXPECT_FALSE(glow.ActiveSelf());
    button.SetHighlighting(true);
    EXPECT_TRUE(button.Highlighting());
    button.ReceiveClick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(TileButtons, AFollowerStaysOnItsWorldPoint) {
    Screen::Of(engine) = {1080, 1920};
    SceneObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddBehaviour<Camera>();
    // An orthographic size of 10 is half the view height, so 1920 pixels span 20 units: 96 pixels
    // a unit. The point (2, 5) lands 192 right of and 480 above the centre (540, 960), at (732,
    // 1440).
    camera.SetOrthographicSize(10);
    SceneObject& point = engine.CreateObject("Point");
    point.GetTransform().SetPosition({2, 5, 0});
    SceneObject& label = Widget("Label", canvas);
    auto& follower = label.AddBehaviour<FollowerUI>();
    follower.SetTarget(&point.GetTransform());
    engine.Step(kFrame);
    const Vector2 at = label.GetBehaviour<RectTransform>()->ScreenPosition();
    EXPECT_NEAR(at.x, 540 + 2 * 96, 1e-2f);
    EXPECT_NEAR(at.y, 960 + 5 * 96, 1e-2f);
    // Raised by 5, the camera is level with the point, which must then sit at mid-height, 960. The
    // label is read after a frame, which gives the follower its chance to move it.
    cameraObject.GetTransform().SetPosition({0, 5, -10});
    engine.Step(kFrame);
    EXPECT_NEAR(label.GetBehaviour<RectTransform>()->ScreenPosition().y, 960, 1e-2f);
    // The follower was given a target but no camera, so it found this one itself.
    EXPECT_EQ(follower.GetCamera(), &camera);
}

}  // namespace
}  // namespace slicefall
