/*
 * Taps a button that lives in the world as a collider, not on the canvas, and counts its clicks. A
 * press and a release are sent at screen points; both must land on the collider for a click. UI in
 * front of the collider takes the tap, unless that element has been named as one to look through.
 * The fixture keeps a full-screen cover switched off until a test needs it.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/screens/widgets/ColliderButton.h"
#include "support/Frame.h"
#include "support/PointerScript.h"

namespace slicefall {
namespace {

// 96 pixels to a world unit: a camera 20 units tall on a 1080 x 1920 screen, centred on 0.
class ColliderButtonTest : public ::testing::Test {
  protected:
    // The pointer is a reference taken from the engine, so the engine member has to stay declared
    // before it.
    ColliderButtonTest() : pointer(testing::PointerScript::AttachTo(engine)) {
        Screen::Of(engine) = {1080, 1920};
        engine.CreateObject("Event System").AddBehaviour<EventSystem>();
        SceneObject& camera = engine.CreateObject("Camera");
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.AddBehaviour<Camera>().SetOrthographicSize(10);
        SceneObject& target = engine.CreateObject("Target");
        auto& box = target.AddBehaviour<BoxCollider>();
        box.SetIsTrigger(true);
        // Half of 4 by 2 units is 192 by 96 pixels, so the target spans x 348 to 732 and y 864 to
        // 1056 on the screen.
        box.SetSize({4, 2});
        button = &target.AddBehaviour<ColliderButton>();
        button->OnClick().Subscribe([this] { ++clicks; });

        SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddBehaviour<Canvas>();
        canvas.AddBehaviour<RectTransform>();
        cover = &engine.CreateObject("Cover", &canvas.GetTransform());
        coverRect = &cover->AddBehaviour<RectTransform>();
        coverRect->FillParent();
        cover->AddBehaviour<UiImage>().SetColor({0, 0, 0, 0});  // transparent, still catches
        cover->SetActive(false);
    }

    // Press and release at pixel points, a frame each.
    int Tap(Vector2 down, Vector2 up) {
        // Returns the difference, so clicks from earlier taps do not count.
        const int before = clicks;
        pointer.PressThenRelease(down, up);
        testing::RunFrames(engine, 2);
        return clicks - before;
    }

    Engine engine;
    testing::PointerScript& pointer;
    ColliderButton* button = nullptr;
    SceneObject* cover = nullptr;
    RectTransform* coverRect = nullptr;
    int clicks = 0;
};

TEST_F(ColliderButtonTest, APressAndReleaseOnTheColliderClicks) {
    const Vector2 centre{540, 960};
    const Vector2 inside{540 + 150, 960 + 80};  // 1.56 and 0.83 units off centre
    const Vector2 outside{540 + 250, 960};      // 2.6 units: beyond the 2-unit half width
    // The release may be away from the press as long as both are on the collider; one end outside
    // is enough to lose the click, whichever end it is.
    EXPECT_EQ(Tap(centre, inside), 1);
    EXPECT_EQ(Tap(centre, outside), 0);
    EXPECT_EQ(Tap(outside, centre), 0);
    button->SetIntractable(false);
    EXPECT_EQ(Tap(centre, centre), 0);
}

TEST_F(ColliderButtonTest, TheUiInFrontSwallowsTheTapUnlessItIsToBeSeenThrough) {
    cover->SetActive(true);
    EXPECT_EQ(Tap({540, 960}, {540, 960}), 0);
    // The exception is tied to this one element and ends when it is removed, after which the cover
    // catches taps again.
    button->AddIgnoreUIRayCast(coverRect);
    EXPECT_EQ(Tap({540, 960}, {540, 960}), 1);
    button->RemoveIgnoreUIRayCast(coverRect);
    EXPECT_EQ(Tap({540, 960}, {540, 960}), 0);
}

}  // namespace
}  // namespace slicefall
