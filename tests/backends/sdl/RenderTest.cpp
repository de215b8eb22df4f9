/*
 * Tests drawing from scene to pixels. Sprites, texts and particles in an engine's scene are
 * gathered by Renderer::BuildDrawList into a sorted list, and SoftwareBackend paints that list
 * into a picture in memory whose pixels are read back. The RenderTest fixture holds the engine and
 * a camera with a round scale, so expected places can be worked out by hand. Some tests stop at
 * the list; the others draw and compare colours, the number of pixels written or the extent of the
 * ink. A backend carries its last picture into the next frame, so drawing twice with one backend
 * is not the same test as drawing with a fresh one.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/math/Quaternion.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

const std::string kFont =
    (std::filesystem::path(SLICEFALL_DATA_DIR) / "fonts" / "DejaVuSans.ttf").string();

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBackground{0, 0, 0, 1};

// Alpha is compared like the colour channels, so a pixel of the right colour but the wrong opacity
// does not match.
bool Near(Color a, Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

// Equal up to the rounding of 8-bit channels.
::testing::AssertionResult SameColor(Color seen, Color wanted) {
    // Two steps out of 255 in each channel.
    if (Near(seen, wanted, 2.0f / 255.0f)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "saw " << Describe(seen) << ", wanted " << Describe(wanted);
}

// Puts one screen-space item per call into the list, for the canvas's side of the order.
class ScreenMark : public Behaviour, public Drawable {
  public:
    int canvasOrder = 0;
    void AppendDrawItems(DrawList& list) const override {
        DrawItem& item = list.items.emplace_back();
        item.space = DrawItem::Space::Screen;
        item.sortingOrder = canvasOrder;
        item.position = {10, 10, 0};
        item.size = {4, 4};
        // Lets a test tell by the object's name whose item it is looking at.
        item.object = &Object();
    }
};

// A 120 x 240 screen looking at 12 x 6 world units around the origin: 20 pixels per unit.
class RenderTest : public ::testing::Test {
  protected:
    RenderTest() {
        Screen::Of(engine) = {120, 240};
        SceneObject& eye = engine.CreateObject("Main Camera");
        eye.SetTag(Camera::MAIN_CAMERA_TAG);
        eye.GetTransform().SetPosition({0, 0, -10});
        camera = &eye.AddBehaviour<Camera>();
        // The size is half the visible height: y runs from -6 to 6 over 240 pixels, which gives 20
        // pixels a unit, and the 120 pixels of width then show x from -3 to 3. The origin falls on
        // pixel (60, 120).
        camera->SetOrthographicSize(6);
    }

    // Each call makes an object of its own. The sprite is returned so that a test can move,
    // reshape or disable it between two draws.
    SpriteRenderer& AddSprite(ShapeName shape, Vector3 position, Vector2 size, Color color,
                              int order = 0) {
        SceneObject& object = engine.CreateObject("Sprite");
        object.GetTransform().SetPosition(position);
        auto& sprite = object.AddBehaviour<SpriteRenderer>();
        sprite.SetShape(shape);
        sprite.SetSize(size);
        sprite.SetColor(color);
        sprite.SetSortingOrder(order);
        return sprite;
    }

    DrawList Build() {
        DrawList list;
        Renderer::BuildDrawList(engine, list);
        return list;
    }

    // The list is built anew from the scene as it stands, without stepping the engine; a test that
    // needs time to pass calls Step itself.
    void Draw(SoftwareBackend& backend) { backend.Draw(Build(), Camera::Main(engine)); }
    // Goes through the camera, so it follows when the camera moves. Rows count upwards from the
    // bottom: world (1, 2) is pixel (80, 160). Floor, unlike a plain cast, keeps a place just off
    // the left or bottom edge from landing on pixel 0.
    Color PixelAtWorld(const SoftwareBackend& backend, Vector2 world) const {
        const Vector3 screen = camera->WorldToScreen(Vector3(world));
        return backend.PixelAt(static_cast<int>(std::floor(screen.x)),
                               static_cast<int>(std::floor(screen.y)));
    }

    Engine engine;
    // Set once in the constructor; the camera object lives in the engine's scene.
    Camera* camera = nullptr;
};

TEST_F(RenderTest, DrawListCarriesSpaceSizeRotationAndOrder) {
    SceneObject& parent = engine.CreateObject("Parent");
    // Unequal scales, so that mixing up the two axes would show in the sizes expected below.
    parent.GetTransform().SetLocalScale({2, 3, 1});
    parent.GetTransform().SetRotation(Quaternion::Euler(0, 0, 30));
    SceneObject& child = engine.CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 15));
    auto& sprite = child.AddBehaviour<SpriteRenderer>();
    sprite.SetShape(BasicShapes::HALF_DISC);
    sprite.SetSize({0.5f, 0.25f});
    sprite.SetColor(kRed);
    sprite.SetSortingOrder(5);

    auto& text = engine.CreateObject("Marker").AddBehaviour<TextMesh>();
    text.GetTransform().SetLocalScale({1, 2, 1});
    text.SetText("Unlock Level 4");
    text.SetCharacterSize(0.4f);
    text.SetSortingOrder(5);  // ties with the sprite: the sprite came first

    auto& low = AddSprite(BasicShapes::BOX, {0, 0, 0}, {1, 1}, kBlue, -2);
    // Has the same order as two world items and is created between others, to show that the space
    // is sorted before the order.
    engine.CreateObject("Hud").AddBehaviour<ScreenMark>().canvasOrder = 5;
    auto& high = AddSprite(BasicShapes::CIRCLE, {0, 0, 0}, {1, 1}, kBlue, 9);
    engine.CreateObject("Hud 2").AddBehaviour<ScreenMark>().canvasOrder = 5;
    engine.CreateObject("Pop-up").AddBehaviour<ScreenMark>().canvasOrder = 9;
    // The lowest order among the screen items, yet it has to come after the world item of order 9.
    engine.CreateObject("Backdrop").AddBehaviour<ScreenMark>().canvasOrder = -1;
    // A disabled renderer and an inactive object must both stay out of the list. Order 7 would put
    // them between the items checked below.
    AddSprite(BasicShapes::CIRCLE, {0, 0, 0}, {1, 1}, kBlue, 7).SetEnabled(false);
    AddSprite(BasicShapes::CIRCLE, {0, 0, 0}, {1, 1}, kBlue, 7).Object().SetActive(false);
    engine.Step(kFrame);

    const DrawList list = Build();
    // Four world items and four screen ones.
    ASSERT_EQ(list.items.size(), 8u);
    const std::vector<int> orders{-2, 5, 5, 9};
    for (std::size_t i = 0; i < orders.size(); ++i) {
        EXPECT_EQ(list.items[i].space, DrawItem::Space::World) << i;
        EXPECT_EQ(list.items[i].sortingOrder, orders[i]) << i;
    }
    EXPECT_EQ(list.items[0].object, &low.Object());
    EXPECT_EQ(list.items[3].object, &high.Object());

    const DrawItem& slice = list.items[1];
    EXPECT_EQ(slice.kind, DrawItem::Kind::Shape);
    EXPECT_EQ(slice.shape, BasicShapes::HALF_DISC);
    EXPECT_EQ(slice.object, &child);
    // The sprite's size times the parent's scale, axis by axis: 0.5 x 2 and 0.25 x 3. The child's
    // own turn of 15 degrees does not mix the axes; it only adds to the parent's 30.
    EXPECT_NEAR(slice.size.x, 1.0f, 1e-5f);
    EXPECT_NEAR(slice.size.y, 0.75f, 1e-5f);
    EXPECT_NEAR(slice.rotationDegrees, 45.0f, 1e-3f);
    const float turn = 30.0f * Quaternion::kRadiansPerDegree;
    // One unit along the parent's x axis is doubled by its scale and then turned by 30 degrees, to
    // about (1.73, 1).
    EXPECT_NEAR(slice.position.x, 2.0f * std::cos(turn), 1e-4f);
    EXPECT_NEAR(slice.position.y, 2.0f * std::sin(turn), 1e-4f);
    EXPECT_EQ(slice.color, kRed);

    const DrawItem& words = list.items[2];
    EXPECT_EQ(words.kind, DrawItem::Kind::Text);
    EXPECT_EQ(words.text, "Unlock Level 4");
    // The character size 0.4 times the y scale of 2; the x scale of 1 does not enter.
    EXPECT_NEAR(words.textSize, 0.8f, 1e-5f);
    EXPECT_EQ(words.align, DrawItem::Align::Center);

    // Screen items follow every world item, by their canvas's order; equal orders keep the
    // order they were given in.
    EXPECT_EQ(list.items[4].space, DrawItem::Space::Screen);
    EXPECT_EQ(list.items[4].object->Name(), "Backdrop");
    EXPECT_EQ(list.items[5].object->Name(), "Hud");
    EXPECT_EQ(list.items[6].object->Name(), "Hud 2");
    EXPECT_EQ(list.items[7].object->Name(), "Pop-up");
}

TEST_F(RenderTest, ParticlesFlyOutAndFadeTheSameWayEveryRun) {
    // Two identical scenes, stepped alike, give identical bursts.
    const auto burstAfter = [](int frames) {
        // An engine of its own for each call, so that no state passes from one run to the next.
        Engine local;
        SceneObject& object = local.CreateObject("Splash");
        object.GetTransform().SetPosition({1, 2, 0});
        auto& effect = object.AddBehaviour<ParticleEffect>();
        effect.SetDuration(0.5f);
        effect.SetBurstCount(8);
        effect.SetColor({0, 1, 0, 0.8f});
        effect.SetSortingOrder(3);
        for (int i = 0; i < frames; ++i) {
            local.Step(kFrame);
        }
        DrawList list;
        Renderer::BuildDrawList(local, list);
        return list.items;
    };
    const std::vector<DrawItem> early = burstAfter(6);
    const std::vector<DrawItem> again = burstAfter(6);
    const std::vector<DrawItem> late = burstAfter(24);
    ASSERT_EQ(early.size(), 8u);
    ASSERT_EQ(late.size(), 8u);
    // Larger than any distance here, so the first pair replaces it.
    float smallestGap = 1e9f;
    for (std::size_t i = 0; i < early.size(); ++i) {
        // Compared without tolerance: a spread that differed between runs, even slightly, would
        // fail.
        EXPECT_EQ(early[i].position, again[i].position) << i;
        EXPECT_EQ(early[i].shape, BasicShapes::CIRCLE);
        EXPECT_EQ(early[i].space, DrawItem::Space::World);
        EXPECT_EQ(early[i].sortingOrder, 3);
        const Vector3 origin{1, 2, 0};
        // Compares the same index at frame 6 and frame 24, so it relies on the particles keeping
        // their order in the list while they live.
        EXPECT_GT(Vector3::Distance(late[i].position, origin),
                  Vector3::Distance(early[i].position, origin))
            << i;
        EXPECT_LT(late[i].color.a, early[i].color.a) << i;
        // The burst starts at alpha 0.8, so the fade must already have begun by frame 6.
        EXPECT_LT(early[i].color.a, 0.8f) << i;
        EXPECT_LE(late[i].size.x, early[i].size.x) << i;
        // Takes each pair once: 28 pairs for eight particles.
        for (std::size_t j = 0; j < i; ++j) {
            smallestGap =
                std::min(smallestGap, Vector3::Distance(early[i].position, early[j].position));
        }
    }
    EXPECT_GT(smallestGap, 0.01f) << "particles should spread, not stack";
    // Over after its duration.
    EXPECT_TRUE(burstAfter(31).empty());
}

TEST_F(RenderTest, SoftwareBackendDrawsShapesWhereTheCameraSeesThem) {
    SoftwareBackend backend(120, 240, "");
    backend.SetClearColor(kBackground);
    AddSprite(BasicShapes::CIRCLE, {1, 2, 0}, {1, 1}, kRed);
    Draw(backend);
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {1, 2}), kRed));
    // The circle's radius is 0.5: this point lies 0.4 from the centre and the next one 0.6.
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {1.4f, 2.0f}), kRed));
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {1.6f, 2.0f}), kBackground));
    // Inside the 1 x 1 box around the circle but about 0.57 from its centre, so a square drawn in
    // its place would be caught.
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {1.4f, 2.4f}), kBackground));  // outside the round
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {-1, -2}), kBackground));

    // A higher order covers a lower one whatever the creation order; without a camera only
    // screen items show.
    AddSprite(BasicShapes::BOX, {1, 2, 0}, {0.4f, 0.4f}, kBlue, 1);
    AddSprite(BasicShapes::BOX, {1, 2, 0}, {0.6f, 0.6f}, kWhite, -1);
    // A translucent picture blends with what is under it.
    AddSprite(BasicShapes::BOX, {-1, -2, 0}, {1, 1}, {0, 0, 1, 0.5f}, 5);
    // Created after the translucent box but ordered below it, so going by creation order would
    // leave plain red here.
    AddSprite(BasicShapes::BOX, {-1, -2, 0}, {1, 1}, kRed, 4);
    Draw(backend);
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {1, 2}), kBlue));
    // 0.25 from the centre is past the blue box, which reaches 0.2, but still within the white
    // one, which reaches 0.3. Red shows that the white box went underneath.
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {1.25f, 2.0f}), kRed));
    const Color mixed = PixelAtWorld(backend, {-1, -2});
    EXPECT_TRUE(Near(mixed, {0.5f, 0, 0.5f, 1}, 0.02f)) << Describe(mixed);
    // The same scene with no camera: the sprites drawn a moment ago have to be gone, not left over
    // from the last frame.
    backend.Draw(Build(), nullptr);
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {1, 2}), kBackground));
}

TEST_F(RenderTest, AFrameCountsTheClearAndEachShapeItDrawsButNotWhatIsCovered) {
    SoftwareBackend backend(120, 240, "");
    backend.SetClearColor(kBackground);
    // 20 pixels a unit: a 1 x 1 box is 400 pixels, half of a 2 x 1 one hangs off the right edge.
    AddSprite(BasicShapes::BOX, {-2, 0, 0}, {1, 1}, kRed);
    // Spans x from 2 to 4 while the screen ends at 3, so 20 x 20 pixels of it are counted.
    AddSprite(BasicShapes::BOX, {3, 0, 0}, {2, 1}, kRed);
    Draw(backend);
    EXPECT_NEAR(backend.PixelsWritten(), 120 * 240 + 400 + 400, 1.0);
    // An opaque box wholly under a later one is left out, in a fresh picture and in one that
    // draws only where the new box came.
    AddSprite(BasicShapes::BOX, {-2, 0, 0}, {0.5f, 0.5f}, kBlue, -1);
    // Has no earlier frame to build on and so paints everything, while `backend` below already
    // holds the picture without the blue box.
    SoftwareBackend fresh(120, 240, "");
    Draw(fresh);
    EXPECT_NEAR(fresh.PixelsWritten(), 120 * 240 + 400 + 400, 1.0);
    Draw(backend);
    // The new box's 10 x 10 pixels and a margin of 2 around them: the clear and the red box.
    EXPECT_NEAR(backend.PixelsWritten(), 2 * 14 * 14, 1.0);
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {-2, 0}), kRed));
}

TEST_F(RenderTest, EveryBasicShapeCoversItsBodyAndLeavesItsCorners) {
    // Points in the picture's unit box (times its size), inside and outside its outline.
    struct Row {
        ShapeName shape;
        std::vector<Vector2> inside;
        std::vector<Vector2> outside;
    };
    const std::vector<Row> rows{
        {BasicShapes::BOX, {{0, 0}, {0.45f, 0.45f}, {-0.45f, -0.45f}}, {{0.55f, 0}}},
        {BasicShapes::CIRCLE, {{0, 0}, {0.45f, 0}, {0, -0.45f}}, {{0.45f, 0.45f}}},
        // The pivot is the middle of the flat edge; the arc rises a whole height above it.
        {BasicShapes::HALF_DISC,
         {{0, 0.5f}, {0, 0.95f}, {-0.4f, 0.1f}},
         {{0, -0.1f}, {0.45f, 0.9f}}},
        {BasicShapes::BAR, {{0, 0}, {0.3f, 0.45f}}, {{0.48f, 0.48f}, {-0.48f, -0.48f}}},
        {BasicShapes::ROUNDED_RECT, {{0, 0}, {0.3f, 0.45f}, {0.45f, 0.2f}}, {{0.49f, 0.49f}}},
    };
    SoftwareBackend backend(120, 240, "");
    backend.SetClearColor(kBackground);
    // Twice as wide as tall, so an outline built from only one of the two sides would miss its
    // points. A point (0.45, 0) is looked up at world (1.8, 0).
    const Vector2 size{4, 2};
    SpriteRenderer& sprite = AddSprite(BasicShapes::BOX, {0, 0, 0}, size, kRed);
    for (const Row& row : rows) {
        // One sprite and one backend serve all the rows, so anything left of the previous shape
        // would show up as colour at an outside point.
        sprite.SetShape(row.shape);
        Draw(backend);
        for (const Vector2 p : row.inside) {
            const Color seen = PixelAtWorld(backend, {p.x * size.x, p.y * size.y});
            // Only more than half red is asked, since a point near a curved edge may be softened;
            // the points outside have to be plain background.
            EXPECT_GT(seen.r, 0.5f)
                << row.shape.View() << " at " << p.x << ", " << p.y << ": " << Describe(seen);
        }
        for (const Vector2 p : row.outside) {
            const Color seen = PixelAtWorld(backend, {p.x * size.x, p.y * size.y});
            EXPECT_TRUE(SameColor(seen, kBackground))
                << row.shape.View() << " at " << p.x << ", " << p.y;
        }
    }
}

// A shape the game brings: a right triangle filling the lower-left half of its box.
void Wedge(ShapeBuilder& shape, Vector2 size, Color color) {
    const Vector2 half{0.5f * size.x, 0.5f * size.y};
    // The slanted side runs from the lower-right corner to the upper-left one.
    shape.Triangle({-half.x, -half.y}, {half.x, -half.y}, {-half.x, half.y}, color);
}

TEST_F(RenderTest, ARegisteredShapeIsDrawnAndAnUnknownOneIsReportedOnce) {
    SoftwareBackend backend(120, 240, "");
    backend.SetClearColor(kBackground);
    constexpr ShapeName kWedge{"Wedge"};
    ShapeRegistry::Of(engine).Register(kWedge, Wedge);
    AddSprite(kWedge, {-2, 0, 0}, {2, 2}, kRed);
    AddSprite(ShapeName("Star"), {2, 0, 0}, {2, 2}, kRed);
    AddSprite(BasicShapes::BOX, {0, -4, 0}, {1, 1}, kBlue);
    Draw(backend);
    // A second frame with the same unknown shape, without which the count of one below would prove
    // nothing.
    Draw(backend);
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {-2.5f, -0.5f}), kRed));
    // The wedge's box spans x from -3 to -1 and y from -1 to 1. This point is above its slanted
    // side, in the empty half.
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {-1.5f, 0.5f}), kBackground));
    // The unknown shape leaves its place empty, and what comes after it is still drawn.
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {2, 0}), kBackground));
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {0, -4}), kBlue));
    EXPECT_EQ(engine.GetLog().Count("\"Star\""), 1u) << "once, not every frame";
    EXPECT_EQ(engine.GetLog().Count("Wedge"), 0u);

    // Registered again, a name takes its new outline: the wedge turns into a box.
    ShapeRegistry::Of(engine).Register(kWedge, [](ShapeBuilder& shape, Vector2 size, Color c) {
        shape.Rect(-0.5f * size.x, -0.5f * size.y, 0.5f * size.x, 0.5f * size.y, c);
    });
    // The sprite's name, size and colour are unchanged, so the backend has to notice the new
    // outline itself and not keep the old picture as one where nothing differs.
    Draw(backend);
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {-1.5f, 0.5f}), kRed));
}

TEST_F(RenderTest, AShapeThatFadesItsOwnColourBlendsEvenFromAnOpaqueItem) {
    SoftwareBackend backend(120, 240, "");
    backend.SetClearColor(kBackground);
    constexpr ShapeName kFaint{"Faint"};
    ShapeRegistry::Of(engine).Register(kFaint, [](ShapeBuilder& shape, Vector2 size, Color c) {
        // The item itself is opaque white; only the outline's own colour is faint. Deciding on
        // blending by the item's alpha would paint solid white.
        c.a *= 0.25f;
        shape.Rect(-0.5f * size.x, -0.5f * size.y, 0.5f * size.x, 0.5f * size.y, c);
    });
    AddSprite(BasicShapes::BOX, {0, 0, 0}, {4, 4}, kBlue);
    AddSprite(kFaint, {0, 0, 0}, {2, 2}, kWhite, 1);
    Draw(backend);
    const Color seen = PixelAtWorld(backend, {0, 0});
    // A quarter of white over three quarters of blue: red and green come to 0.25 and blue stays at
    // 1.
    EXPECT_TRUE(Near(seen, {0.25f, 0.25f, 1, 1}, 0.02f)) << Describe(seen);
    // Past the faint square, which reaches 1, but within the blue one, which reaches 2.
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {1.5f, 0}), kBlue));
}

TEST_F(RenderTest, RotationAndNegativeScaleTurnAndMirrorThePicture) {
    SoftwareBackend backend(120, 240, "");
    backend.SetClearColor(kBackground);
    SpriteRenderer& bar = AddSprite(BasicShapes::BOX, {0, 0, 0}, {4, 0.5f}, kRed);
    // The box was 4 wide and 0.5 high; turned, it reaches 2 up and down but only 0.25 to the
    // sides.
    bar.GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
    Draw(backend);
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {0, 1.5f}), kRed));
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {1.5f, 0}), kBackground));

    bar.SetShape(BasicShapes::HALF_DISC);
    bar.SetSize({2, 1});
    // The turn is undone first, so that what follows shows the mirroring alone.
    bar.GetTransform().SetRotation(Quaternion::Identity());
    // The half disc stands on its flat edge at the origin, so a negative y scale hangs it below:
    // it covers y from -1 to 0.
    bar.GetTransform().SetLocalScale({1, -1, 1});
    Draw(backend);
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {0, -0.5f}), kRed));
    EXPECT_TRUE(SameColor(PixelAtWorld(backend, {0, 0.5f}), kBackground));
}

TEST_F(RenderTest, TheGameScreenStretchesOntoAnOffscreenPictureOfAnotherSize) {
    // Half the game screen's size in each direction, so 10 picture pixels a unit.
    SoftwareBackend backend(60, 120, "");
    backend.SetClearColor(kBackground);
    AddSprite(BasicShapes::BOX, {-2, -4, 0}, {1, 1}, kRed);
    Draw(backend);
    // World (-2, -4) is screen pixel (20, 40) of 120 x 240, so (10, 20) of the half-size picture.
    EXPECT_TRUE(SameColor(backend.PixelAt(10, 20), kRed));
    EXPECT_TRUE(SameColor(backend.PixelAt(30, 60), kBackground));

    // A game made later on a square screen leaves this game's picture as it was.
    Engine later;
    // Set on the other engine only; the size belongs to an engine and is not shared by all.
    Screen::Of(later) = {240, 240};
    Draw(backend);
    EXPECT_TRUE(SameColor(backend.PixelAt(10, 20), kRed));
    // Had the square screen been used for this game, twice as many units would fit across, and the
    // box would have moved to x = 20.
    EXPECT_TRUE(SameColor(backend.PixelAt(20, 20), kBackground));
}

// Pixels of a row band that are not the background, and the leftmost / rightmost such column.
struct Ink {
    int count = 0;
    // The limits start beyond any pixel, the low ones high and the high ones low, so the first ink
    // sets all four. With no ink they stay crossed, so they mean something only when count is
    // above 0.
    int left = 1 << 20;
    int right = -1;
    int bottom = 1 << 20;
    int top = -1;
};

// x1 and y1 are not included: a band from 40 to 80 covers rows 40 to 79. Rows count from the
// bottom of the picture, so `top` is the larger row number.
Ink InkIn(const SoftwareBackend& backend, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The wide tolerance leaves out the faintest edge pixels of the letters.
            if (!Near(backend.PixelAt(x, y), kBackground, 0.1f)) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.top = std::max(ink.top, y);
            }
        }
    }
    return ink;
}

// Lays screen text in a box 100 pixels wide centred at (60, 120).
class ScreenText : public Behaviour, public Drawable {
  public:
    // The fields are read each time a list is built, so a test changes the label just by assigning
    // them before the next draw.
    std::string text;
    DrawItem::Align align = DrawItem::Align::Center;
    bool wrap = false;
    Color color = kWhite;
    void AppendDrawItems(DrawList& list) const override {
        DrawItem& item = list.items.emplace_back();
        item.kind = DrawItem::Kind::Text;
        item.space = DrawItem::Space::Screen;
        item.position = {60, 120, 0};
        item.size = {100, 100};
        item.text = text;
        item.textSize = 14;
        item.align = align;
        item.wrap = wrap;
        item.color = color;
    }
};

TEST_F(RenderTest, AFrameDrawsOnlyWhereItDiffersFromTheLastAndLooksTheSameAsOneDrawnWhole) {
    constexpr int kWidth = 120;
    constexpr int kHeight = 240;
    SoftwareBackend kept(kWidth, kHeight, kFont);
    kept.SetClearColor(kBackground);
    AddSprite(BasicShapes::CIRCLE, {-2, 3, 0}, {2, 2}, kRed, 1);
    // Translucent on purpose: where a redrawn patch was not cleared first, or was blended twice,
    // its colour would be off.
    SpriteRenderer& mover = AddSprite(BasicShapes::BOX, {-2, 2, 0}, {1, 1}, {0, 0, 1, 0.5f}, 2);
    SpriteRenderer& turner = AddSprite(BasicShapes::HALF_DISC, {2, -2, 0}, {2, 1}, kWhite, 0);
    auto& words = engine.CreateObject("Label").AddBehaviour<ScreenText>();
    words.text = "Money 10";
    Draw(kept);
    Draw(kept);
    // Exactly zero: even the clear is left out when the new list equals the last.
    EXPECT_EQ(kept.PixelsWritten(), 0.0) << "nothing changed";

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a translucent box moves over a circle",
         [&] {
             mover.Object().GetTransform().SetPosition({-1.5f, 2.5f, 0});
         }},
        {"a half disc turns",
         [&] { turner.Object().GetTransform().SetRotation(Quaternion::Euler(0, 0, 30)); }},
        {"a text changes", [&] { words.text = "Money 12345"; }},
        {"a box goes", [&] { engine.Destroy(mover.Object()); }},
        // More changes than passes: pieces joined, translucent ones still blended once.
        {"a shower of small translucent boxes",
         [&] {
             // Each box is 0.3 wide and lies 0.09 to the right and 0.13 below the one before, so
             // neighbours overlap. They run from (-2.5, 4) to about (2.8, -3.7), across most of
             // the screen.
             for (int i = 0; i < 60; ++i) {
                 AddSprite(BasicShapes::BOX,
                           {-2.5f + 0.09f * static_cast<float>(i),
                            4.0f - 0.13f * static_cast<float>(i), 0},
                           {0.3f, 0.3f}, {0, 1, 0, 0.4f}, 3);
             }
         }},
        {"the camera moves",
         [&] {
             camera->Object().GetTransform().SetPosition({0.5f, 0, -10});
         }},
    };
    // The changes add up, and `kept` carries its picture through all of them, so pixels left stale
    // by one step can still be caught in a later one.
    for (const Step& step : steps) {
        step.change();
        engine.Step(kFrame);
        Draw(kept);
        // A new backend with no earlier picture paints the whole scene and serves as the reference
        // for this step.
        SoftwareBackend whole(kWidth, kHeight, kFont);
        whole.SetClearColor(kBackground);
        Draw(whole);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Adds 1 for each pixel that differs by more than rounding.
                differing += !SameColor(kept.PixelAt(x, y), whole.PixelAt(x, y));
            }
        }
        EXPECT_EQ(differing, 0) << step.name;
        // Without this a backend that repainted everything would pass too. It has to hold even for
        // the moved camera, which shifts every world item.
        EXPECT_LT(kept.PixelsWritten(), whole.PixelsWritten()) << step.name;
    }
}

TEST_F(RenderTest, TextDrawsInkAlignedAndWrappedInItsBox) {
    SoftwareBackend backend(120, 240, kFont);
    backend.SetClearColor(kBackground);
    auto& marker = engine.CreateObject("Lock Marker").AddBehaviour<TextMesh>();
    marker.GetTransform().SetPosition({0, -3, 0});
    marker.SetText("Unlock Level 3");
    marker.SetCharacterSize(0.5f);
    marker.SetColor(kWhite);
    Draw(backend);
    // World (0, -3) is the pixel row 60; a line is 10 pixels tall.
    const Ink world = InkIn(backend, 0, 40, 120, 80);
    EXPECT_GT(world.count, 60);
    EXPECT_EQ(InkIn(backend, 0, 90, 120, 240).count, 0);
    // The middle of the ink is the middle of the screen, as the text is centred on x = 0. The
    // slack allows for the uneven blank space around letters.
    EXPECT_NEAR(0.5f * static_cast<float>(world.left + world.right), 60.0f, 3.0f);
    // Emptied because the checks below search the whole picture and must find only the label's
    // ink.
    marker.SetText("");

    auto& words = engine.CreateObject("Label").AddBehaviour<ScreenText>();
    words.text = "Hi";
    // Changes the label, draws and measures in one go. Each result is a copy, so several layouts
    // can be compared afterwards.
    const auto inkWith = [&](DrawItem::Align align, bool wrap, const std::string& text) {
        words.align = align;
        words.wrap = wrap;
        words.text = text;
        Draw(backend);
        return InkIn(backend, 0, 0, 120, 240);
    };
    const Ink left = inkWith(DrawItem::Align::Left, false, "Hi");
    const Ink right = inkWith(DrawItem::Align::Right, false, "Hi");
    const Ink centre = inkWith(DrawItem::Align::Center, false, "Hi");
    // A few pixels are allowed for the blank space a font leaves beside its letters.
    EXPECT_LE(left.left, 13);     // the box starts at x = 10
    EXPECT_GE(right.right, 106);  // and ends at x = 110
    // Centred text must stand clear of both sides, or an alignment that was ignored could pass.
    EXPECT_GT(centre.left, left.left + 20);
    EXPECT_LT(centre.right, right.right - 20);

    const std::string longLine = "Collect every blade before the fruit falls";
    // Serves as the height of a single line; where it ends is not looked at.
    const Ink oneLine = inkWith(DrawItem::Align::Left, false, longLine);
    const Ink wrapped = inkWith(DrawItem::Align::Left, true, longLine);
    // More than twice the height of one line's ink, which text left on one line could not reach.
    EXPECT_GT(wrapped.top - wrapped.bottom, 2 * (oneLine.top - oneLine.bottom));
    EXPECT_GE(wrapped.left, 10);
    EXPECT_LE(wrapped.right, 110);
}

TEST_F(RenderTest, TextTexturesAreReusedAcrossFramesAndColoursThenReleased) {
    SoftwareBackend backend(120, 240, kFont);
    auto& words = engine.CreateObject("Label").AddBehaviour<ScreenText>();
    words.text = "Money 10";
    Draw(backend);
    Draw(backend);
    // Same words in another colour: the count of one below means that the colour makes no texture
    // of its own.
    words.color = kRed;
    Draw(backend);
    EXPECT_EQ(backend.CachedTextCount(), 1u);
    words.text = "Money 11";
    // The old text need not go at once, only within these 120 frames; the one texture left is that
    // of the new text.
    for (int i = 0; i < 120; ++i) {
        Draw(backend);
    }
    EXPECT_EQ(backend.CachedTextCount(), 1u) << "the old text's texture should be let go";
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheLastFrame) {
    SoftwareBackend backend(120, 240, kFont);
    backend.SetClearColor(kBackground);
    // Other builds may run this test at the same time.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("slicefall-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "frame.png").string();
    EXPECT_THROW(backend.SaveScreenshot(path), std::runtime_error) << "nothing drawn yet";

    // Centred on the corner, so only its upper-right quarter shows: 20 x 20 pixels.
    AddSprite(BasicShapes::BOX, {-3, -6, 0}, {2, 2}, kRed);  // the bottom-left corner
    Draw(backend);
    backend.SaveScreenshot(path);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 120);
    EXPECT_EQ(loaded->h, 240);
    // Whatever layout the file loads with, RGBA32 puts the bytes in the order red, green, blue,
    // alpha, which the reader below counts on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    const auto pixel = [&](int x, int row) {
        // A row is `pitch` bytes long, which may be more than 4 times the width.
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + row * rgba->pitch + x * 4;
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    // Files count rows from the top.
    EXPECT_TRUE(SameColor(pixel(2, 237), kRed));
    EXPECT_TRUE(SameColor(pixel(100, 20), kBackground));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    // The folder does not exist, and saving has to fail with an error instead of passing in
    // silence.
    EXPECT_THROW(backend.SaveScreenshot((dir / "missing" / "frame.png").string()),
                 std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST(SoftwareBackendTest, AMissingFontIsAnErrorNamingIt) {
    // Caught by hand because the message is examined too. Another type of exception is not caught
    // here and fails the test.
    try {
        SoftwareBackend backend(10, 10, "/nonexistent/font.ttf");
        FAIL() << "opened a font that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
    }
}

}  // namespace
}  // namespace slicefall
