/*
 * Checks how the core tutorial manager's HighlightUI and ClearHighlightUI drive two shared
 * overlays, the dimming panel and the pointing hand. The manager is given no panels directly: the
 * fixture registers them with a SharedUIManager in the same engine. Each call names an element or
 * null, an opacity, whether to fill and whether to ask for a tap. The tests then read the state of
 * both overlays and count their show and hide signals, which tells an overlay that stayed up from
 * one that was hidden and shown again. Log errors count as failures where a test calls
 * ExpectNoErrors.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/tutorials/core/GestureHighlightPanel.h"
#include "game/tutorials/core/SharedUIManager.h"
#include "game/tutorials/core/TutorialManager.h"
#include "game/tutorials/core/TutorialPanel.h"
#include "game/tutorials/core/UIHighlightPanel.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

// The shared overlays as the start-up scene holds them, hidden, on a 1080 x 1920 canvas, with
// a main camera at (1, 3) showing 10 world units of height.
class HighlightUITest : public ::testing::Test {
  protected:
    // Builds camera, canvas, overlays, registry and manager in that order, since the later ones
    // take pointers to the earlier ones.
    HighlightUITest() {
        SceneObject& cameraObject = engine.CreateObject("Camera");
        cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
        cameraObject.GetTransform().SetPosition({1.0f, 3.0f, -10.0f});
        cameraObject.AddBehaviour<Camera>().SetOrthographicSize(5.0f);

        SceneObject& canvasObject = engine.CreateObject("Canvas");
        canvasObject.AddBehaviour<Canvas>();
        canvasObject.AddBehaviour<RectTransform>();
        canvas = &canvasObject.GetTransform();

        SceneObject& overlayObject = Hidden("UIHighlightPanel");
        SceneObject& arrow = engine.CreateObject("Arrow", &overlayObject.GetTransform());
        overlay = &overlayObject.AddBehaviour<UIHighlightPanel>();
        // Recipe for one fill piece. The panel exposes its fills as UiImage references, so the
        // image is required, and the rectangle gives the piece its place on the canvas.
        overlay->SetFillPanelTemplate({"Fill", [](SceneObject& root) {
                                           root.AddBehaviour<RectTransform>();
                                           root.AddBehaviour<UiImage>();
                                       }});
        overlay->SetArrowEffect(&arrow.AddBehaviour<RectTransform>());

        SceneObject& handPanel = Hidden("GestureHighlightPanel");
        SceneObject& handObject = engine.CreateObject("Hand", &handPanel.GetTransform());
        RectTransform& handRect = handObject.AddBehaviour<RectTransform>();
        Animator& handAnimator = handObject.AddBehaviour<Animator>();
        hand = &handPanel.AddBehaviour<GestureHighlightPanel>();
        hand->SetHand(&handRect);
        hand->SetHandAnimator(&handAnimator);

        auto& messages = Hidden("TutorialPanel").AddBehaviour<TutorialPanel>();
        // The hand, overlay and message panels are registered; the last slot is left empty, as
        // these tests use no fourth panel.
        engine.CreateObject("SharedUI")
            .AddBehaviour<SharedUIManager>()
            .SetPanels({hand, overlay, &messages, nullptr});
        manager = &engine.CreateObject("Tutorials").AddBehaviour<Core::TutorialManager>();

        // Subscribed after all the wiring, so the counters hold only what a test itself causes.
        // The conditional picks one of two counters, and that one is raised by 1.
        overlay->ShowStateChanged().Subscribe(
            [this](ShowHidable&, bool showing) { (showing ? overlayShows : overlayHides) += 1; });
        hand->ShowStateChanged().Subscribe(
            [this](ShowHidable&, bool showing) { (showing ? handShows : handHides) += 1; });
    }

    // The object is switched off before the caller adds its panel, so every overlay starts out
    // hidden.
    SceneObject& Hidden(const std::string& name) {
        SceneObject& object = engine.CreateObject(name, canvas);
        object.SetActive(false);
        object.AddBehaviour<RectTransform>().FillParent();
        return object;
    }
    // A 200 x 100 element whose centre sits `offset` canvas units from the screen's centre.
    RectTransform& Element(const std::string& name, Vector2 offset) {
        RectTransform& rect = engine.CreateObject(name, canvas).AddBehaviour<RectTransform>();
        rect.SetSizeDelta({200.0f, 100.0f});
        rect.SetAnchoredPosition(offset);
        return rect;
    }
    // Checks line by line so that a failure prints the text of the logged error.
    void ExpectNoErrors() {
        for (const Log::Line& line : engine.GetLog().Lines()) {
            EXPECT_NE(line.level, Log::Level::Error) << line.text;
        }
    }

    Engine engine;
    Transform* canvas = nullptr;
    UIHighlightPanel* overlay = nullptr;
    GestureHighlightPanel* hand = nullptr;
    Core::TutorialManager* manager = nullptr;
    int overlayShows = 0;
    int overlayHides = 0;
    int handShows = 0;
    int handHides = 0;
};

// The whole screen is dimmed lightly; with no element there is nothing for a hand or an arrow
// to point at, whether or not the hand was up before.
TEST_F(HighlightUITest, NoElementDimsTheWholeScreenWithoutHandOrArrow) {
    // Both passes share one fixture: the second starts from the state that the first one's clear
    // left behind, this time with the hand put up first.
    for (const bool handWasShowing : {false, true}) {
        SCOPED_TRACE(handWasShowing ? "hand was showing" : "hand was hidden");
        if (handWasShowing) {
            hand->Show(false, nullptr);
        }
        // A tap is asked for, yet without an element the hand must stay down, or go down if it was
        // up.
        manager->HighlightUI(nullptr, 0.1f, true, true);
        EXPECT_TRUE(overlay->Showing());
        EXPECT_EQ(overlay->Target(), nullptr);
        EXPECT_FLOAT_EQ(overlay->Opacity(), 0.1f);
        EXPECT_TRUE(overlay->Fill());
        EXPECT_FALSE(overlay->ShowArrow());
        // Four pieces are expected even with no element to frame. The count is asserted first so
        // that the loop cannot pass on an empty list.
        ASSERT_EQ(overlay->OutSideFills().size(), 4u);
        for (const Ref<UiImage>& fill : overlay->OutSideFills()) {
            EXPECT_FLOAT_EQ(fill->GetColor().a, 0.1f);
        }
        EXPECT_FALSE(hand->Showing());
        // One frame with a null target up, so that an error raised while updating it would reach
        // the log checked at the end.
        engine.Step(kFrame);
        manager->ClearHighlightUI();
        EXPECT_FALSE(overlay->Showing());
    }
    ExpectNoErrors();
}

// Moving from a tapped element to an untapped one hides the hand and switches the arrow on,
// while the overlay stays up without being shown again.
TEST_F(HighlightUITest, MovingToAnElementWithoutTapSwapsTheHandForTheArrow) {
    // The offsets are a quarter of the 1080 x 1920 canvas, so the centres sit at (810, 1440) and
    // (270, 480) on the screen.
    RectTransform& collect = Element("Collect", {270.0f, 480.0f});
    RectTransform& upgrade = Element("Upgrade", {-270.0f, -480.0f});
    // Set to a sweep beforehand, so that IsTap() below can be true only because HighlightUI
    // switched it.
    hand->SetIsTap(false);

    manager->HighlightUI(&collect, 0.3f, true, true);
    EXPECT_EQ(overlay->Target(), &collect);
    EXPECT_FALSE(overlay->ShowArrow());
    EXPECT_TRUE(hand->Showing());
    EXPECT_TRUE(hand->IsTap());
    // Screen (810, 1440): a quarter of the view right of and above the camera.
    const Vector3 tapAt = hand->TargetPosition();
    // The view is 10 units high and 10 * 1080 / 1920 = 5.625 wide. A quarter of each, added to the
    // camera's (1, 3), gives (2.40625, 5.5).
    EXPECT_NEAR(tapAt.x, 1.0f + 0.25f * 10.0f * 1080.0f / 1920.0f, 1e-4);
    EXPECT_NEAR(tapAt.y, 3.0f + 2.5f, 1e-4);
    // Lets both overlays run for a while, so the move below starts from a hand in mid-animation.
    for (int i = 0; i < 10; ++i) {
        engine.Step(kFrame);
    }

    // Same opacity and fill, but no tap: the arrow takes over from the hand as the pointer.
    manager->HighlightUI(&upgrade, 0.3f, true, false);
    EXPECT_EQ(overlay->Target(), &upgrade);
    EXPECT_TRUE(overlay->ShowArrow());
    EXPECT_FALSE(hand->Showing());
    EXPECT_TRUE(overlay->Showing());
    // One show and no hide means the overlay was given its new target in place; hiding and showing
    // it again would raise both counts.
    EXPECT_EQ(overlayShows, 1);
    EXPECT_EQ(overlayHides, 0);
    EXPECT_EQ(handShows, 1);
    EXPECT_EQ(handHides, 1);
    engine.Step(kFrame);
    ExpectNoErrors();
}

TEST_F(HighlightUITest, ClearingWithNothingShowingDoesNothing) {
    manager->ClearHighlightUI();
    engine.Step(kFrame);
    EXPECT_FALSE(overlay->Showing());
    EXPECT_FALSE(hand->Showing());
    // The counters only ever go up, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(overlayShows + overlayHides + handShows + handHides, 0);

    // With both up, it takes both down.
    manager->HighlightUI(&Element("Collect", {0.0f, 0.0f}), 0.3f, true, true);
    // The hide counts of 1 below belong to this call alone, because the earlier clear added
    // nothing.
    manager->ClearHighlightUI();
    EXPECT_FALSE(overlay->Showing());
    EXPECT_FALSE(hand->Showing());
    EXPECT_EQ(overlayHides, 1);
    EXPECT_EQ(handHides, 1);
}

}  // namespace
}  // namespace slicefall
