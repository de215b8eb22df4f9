/*
 * Draws the game's own shapes with the software backend and reads single pixels back to check
 * their outlines and shading. The fixture sets up a camera and one red sprite; a test picks a
 * shape, calls Draw and then samples points given relative to the sprite's size. Draw has to come
 * after each change of shape, since PixelAt reads the last picture drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "game/look/GameShapes.h"

namespace slicefall {
namespace {

// Full red on black makes the red channel a direct measure of how brightly a shape covers a pixel.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBackground{0, 0, 0, 1};

bool IsBackground(Color c) {
    // Allows two steps of an 8-bit channel for rounding.
    const float tolerance = 2.0f / 255.0f;
    return std::fabs(c.r - kBackground.r) <= tolerance &&
           std::fabs(c.g - kBackground.g) <= tolerance &&
           std::fabs(c.b - kBackground.b) <= tolerance;
}

// The game's shapes drawn through the engine's painter, on a 120 x 240 screen that shows 6 x 12
// world units: 20 pixels per unit.
class GameShapesTest : public ::testing::Test {
  protected:
    GameShapesTest() {
        Screen::Of(engine) = {120, 240};
        SceneObject& eye = engine.CreateObject("Main Camera");
        // Draw looks the camera up through Camera::Main, which relies on this tag.
        eye.SetTag(Camera::MAIN_CAMERA_TAG);
        eye.GetTransform().SetPosition({0, 0, -10});
        camera = &eye.AddBehaviour<Camera>();
        // The size is half the visible height: 12 units over 240 pixels give the 20 pixels per
        // unit.
        camera->SetOrthographicSize(6);
        backend.SetClearColor(kBackground);
        // The shapes must be registered before the first Draw, which finds them by name.
        GameShapes::Register(ShapeRegistry::Of(engine));
        sprite = &engine.CreateObject("Picture").AddBehaviour<SpriteRenderer>();
        sprite->SetSize(kSize);
        sprite->SetColor(kRed);
    }

    void Draw() {
        DrawList list;
        Renderer::BuildDrawList(engine, list);
        backend.Draw(list, Camera::Main(engine));
    }
    // A point of the picture's unit box, times its size.
    Color PixelAt(Vector2 p) const {
        // For example, {0.35, 0} becomes 1.4 units right of the middle, which is 28 pixels, so the
        // sample is taken at column 60 + 28 = 88.
        const Vector3 screen =
            camera->WorldToScreen(Vector3(Vector2{p.x * kSize.x, p.y * kSize.y}));
        // Rounding down picks the pixel that contains the point; a plain cast would round negative
        // positions up towards zero.
        return backend.PixelAt(static_cast<int>(std::floor(screen.x)),
                               static_cast<int>(std::floor(screen.y)));
    }

    static constexpr Vector2 kSize{4, 2};
    Engine engine;
    Camera* camera = nullptr;
    // Has to match the screen size set in the constructor, or the sampled positions would miss the
    // picture.
    SoftwareBackend backend{120, 240, ""};
    SpriteRenderer* sprite = nullptr;
};

TEST_F(GameShapesTest, EveryGameShapeCoversItsBodyAndLeavesItsCorners) {
    struct Row {
        ShapeName shape;
        std::vector<Vector2> inside;
        std::vector<Vector2> outside;
    };
    // The unit box reaches from -0.5 to 0.5, so the blade's point at -0.55 lies just below the box
    // and checks that nothing spills out of it.
    const std::vector<Row> rows{
        {GameShapes::BLADE, {{0, 0}, {0.35f, 0}, {0, 0.35f}}, {{0.45f, 0.45f}, {0, -0.55f}}},
        {GameShapes::COIN, {{0, 0}, {0.45f, 0}}, {{0.45f, 0.45f}}},
        // Pointing up: the finger's tip is above the middle, the space beside it is empty.
        {GameShapes::HAND,
         {{0, 0}, {-0.08f, 0.45f}, {0.1f, -0.3f}},
         {{0.3f, 0.4f}, {-0.45f, 0.4f}}},
    };
    for (const Row& row : rows) {
        sprite->SetShape(row.shape);
        Draw();
        for (const Vector2 p : row.inside) {
            // Half brightness is enough, which leaves room for darker shades such as the coin's
            // rim.
            EXPECT_GT(PixelAt(p).r, 0.5f) << row.shape.View() << " at " << p.x << ", " << p.y;
        }
        for (const Vector2 p : row.outside) {
            EXPECT_TRUE(IsBackground(PixelAt(p)))
                << row.shape.View() << " at " << p.x << ", " << p.y;
        }
    }
    EXPECT_EQ(engine.GetLog().Count("No shape"), 0u);
}

TEST_F(GameShapesTest, TheCoinsRimIsADarkerShadeOfItsFace) {
    sprite->SetShape(GameShapes::COIN);
    Draw();
    const Color face = PixelAt({0, 0});
    // At 0.47 the sample lies 37.6 pixels from the middle, a little over two pixels inside the
    // box's edge at 40.
    const Color rim = PixelAt({0.47f, 0});
    EXPECT_GT(face.r, 0.99f);
    // The lower bound rules out the black background and the upper one the face's full colour, so
    // what remains is a darker shade.
    EXPECT_GT(rim.r, 0.3f);
    EXPECT_LT(rim.r, 0.9f);
}

}  // namespace
}  // namespace slicefall
