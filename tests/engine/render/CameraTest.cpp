/*
 * Checks that an orthographic camera's world and screen conversions undo each other, and which of
 * two cameras counts as the main one.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"

namespace slicefall {
namespace {

TEST(CameraTest, WorldAndScreenPointsConvertBothWays) {
    Engine engine;
    Screen::Of(engine) = {540, 960};
    SceneObject& other = engine.CreateObject("Other");
    other.AddBehaviour<Camera>();
    SceneObject& object = engine.CreateObject("Main Camera");
    // The other camera was made first but has no tag, so the tag outweighs creation order.
    object.SetTag(Camera::MAIN_CAMERA_TAG);
    object.GetTransform().SetPosition({2, 10, -10});
    Camera& camera = object.AddBehaviour<Camera>();
    // The size is half the height: 960 pixels over 16 units is 60 pixels a unit.
    camera.SetOrthographicSize(8);
    EXPECT_EQ(Camera::Main(engine), &camera);

    // 16 units tall, 9 wide: the eye is the screen's centre.
    struct Row {
        Vector3 world;
        Vector3 screen;
    };
    // In the last row x is 2.25 right of the eye, so 270 + 2.25 * 60 = 405; z passes through
    // unchanged.
    for (const Row row : {Row{{2, 10, 0}, {270, 480, 0}}, Row{{-2.5f, 2, 0}, {0, 0, 0}},
                          Row{{6.5f, 18, 0}, {540, 960, 0}}, Row{{4.25f, 14, 3}, {405, 720, 3}}}) {
        const Vector3 screen = camera.WorldToScreen(row.world);
        EXPECT_NEAR(screen.x, row.screen.x, 1e-3f);
        EXPECT_NEAR(screen.y, row.screen.y, 1e-3f);
        EXPECT_FLOAT_EQ(screen.z, row.screen.z);
        const Vector3 back = camera.ScreenToWorld(row.screen);
        EXPECT_NEAR(back.x, row.world.x, 1e-4f);
        EXPECT_NEAR(back.y, row.world.y, 1e-4f);
    }
    // With the tagged camera inactive, the untagged one takes its place.
    object.SetActive(false);
    EXPECT_EQ(Camera::Main(engine), other.GetBehaviour<Camera>());
}

}  // namespace
}  // namespace slicefall
