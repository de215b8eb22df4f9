/*
 * Checks the draw list that Renderer::BuildDrawList makes from a scene: which drawables enter it,
 * how transforms turn into positions, sizes and angles, and how items are ordered. The fixture
 * sets up the screen and a main camera; the tests add sprites, text, screen marks or particles,
 * step an engine and read the finished list. Creation order matters, because it settles ties
 * between equal sorting orders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/DrawList.h"
#include "platform/Drawable.h"
#include "platform/Engine.h"
#include "platform/ParticleEffect.h"
#include "platform/Quaternion.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextMesh.h"

namespace slicefall {
namespace {

using Shape = SpriteRenderer::Shape;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Puts one screen-space item per call into the list, for the canvas's side of the order.
class ScreenMark : public Behaviour, public Drawable {
  public:
    int id = 0;
    void AppendDrawItems(DrawList& list) const override {
        DrawItem& item = list.items.emplace_back();
        item.space = DrawItem::Space::Screen;
        // Id 1 gives -1001 and id 2 gives -1002, so sorting on this value would put the second
        // mark first and the test would notice.
        item.sortingOrder = -1000 - id;  // ignored for screen items
        item.position = {10, 10, 0};
        item.size = {4, 4};
        item.object = &Object();
    }
};

// A 120 x 240 screen looking at 12 x 6 world units around the origin: 20 pixels per unit.
class RenderTest : public ::testing::Test {
  protected:
    RenderTest() {
        // The screen is global state, so it is set again for each test.
        Screen::Current() = {120, 240};
        SceneObject& eye = engine.CreateObject("Main Camera");
        eye.SetTag(Camera::MAIN_CAMERA_TAG);
        eye.GetTransform().SetPosition({0, 0, -10});
        camera = &eye.AddBehaviour<Camera>();
        // The size is half the visible height: 12 units fill 240 pixels, 20 pixels per unit, so
        // the 120 pixels across show 6 units.
        camera->SetOrthographicSize(6);
    }

    SpriteRenderer& AddSprite(Shape shape, Vector3 position, Vector2 size, Color color,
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

    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(RenderTest, DrawListCarriesSpaceSizeRotationAndOrder) {
    SceneObject& parent = engine.CreateObject("Parent");
    // The child's offset (1, 0) is scaled to (2, 0) by the parent and then turned by 30 degrees,
    // giving about (1.73, 1).
    parent.GetTransform().SetLocalScale({2, 3, 1});
    parent.GetTransform().SetRotation(Quaternion::Euler(0, 0, 30));
    SceneObject& child = engine.CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 15));
    auto& sprite = child.AddBehaviour<SpriteRenderer>();
    sprite.SetShape(Shape::HalfDisc);
    sprite.SetSize({0.5f, 0.25f});
    sprite.SetColor(kRed);
    sprite.SetSortingOrder(5);

    auto& text = engine.CreateObject("Marker").AddBehaviour<TextMesh>();
    text.GetTransform().SetLocalScale({1, 2, 1});
    text.SetText("Unlock Level 4");
    text.SetCharacterSize(0.4f);
    text.SetSortingOrder(5);  // ties with the sprite: the sprite came first

    auto& low = AddSprite(Shape::Box, {0, 0, 0}, {1, 1}, kBlue, -2);
    engine.CreateObject("Hud").AddBehaviour<ScreenMark>().id = 1;
    auto& high = AddSprite(Shape::Circle, {0, 0, 0}, {1, 1}, kBlue, 9);
    engine.CreateObject("Hud 2").AddBehaviour<ScreenMark>().id = 2;
    // Neither a disabled component nor an inactive object may add an item; either would show up
    // with order 7 between 5 and 9.
    AddSprite(Shape::Coin, {0, 0, 0}, {1, 1}, kBlue, 7).SetEnabled(false);
    AddSprite(Shape::Coin, {0, 0, 0}, {1, 1}, kBlue, 7).Object().SetActive(false);
    engine.Step(1.0f / 60.0f);

    const DrawList list = Build();
    // The child sprite, the text, the low and high sprites and the two screen marks.
    ASSERT_EQ(list.items.size(), 6u);
    const std::vector<int> orders{-2, 5, 5, 9};
    for (std::size_t i = 0; i < orders.size(); ++i) {
        EXPECT_EQ(list.items[i].space, DrawItem::Space::World) << i;
        EXPECT_EQ(list.items[i].sortingOrder, orders[i]) << i;
    }
    EXPECT_EQ(list.items[0].object, &low.Object());
    EXPECT_EQ(list.items[3].object, &high.Object());

    const DrawItem& slice = list.items[1];
    EXPECT_EQ(slice.kind, DrawItem::Kind::Shape);
    EXPECT_EQ(slice.shape, Shape::HalfDisc);
    EXPECT_EQ(slice.object, &child);
    // Each size component takes the parent's scale on its axis: 0.5 * 2 = 1 and 0.25 * 3 = 0.75.
    // The angles add up to 30 + 15 = 45.
    EXPECT_NEAR(slice.size.x, 1.0f, 1e-5f);
    EXPECT_NEAR(slice.size.y, 0.75f, 1e-5f);
    EXPECT_NEAR(slice.rotationDegrees, 45.0f, 1e-3f);
    const float turn = 30.0f * Quaternion::kRadiansPerDegree;
    EXPECT_NEAR(slice.position.x, 2.0f * std::cos(turn), 1e-4f);
    EXPECT_NEAR(slice.position.y, 2.0f * std::sin(turn), 1e-4f);
    EXPECT_EQ(slice.color, kRed);

    const DrawItem& words = list.items[2];
    EXPECT_EQ(words.kind, DrawItem::Kind::Text);
    EXPECT_EQ(words.text, "Unlock Level 4");
    // The character size takes the vertical scale: 0.4 * 2 = 0.8.
    EXPECT_NEAR(words.textSize, 0.8f, 1e-5f);
    EXPECT_EQ(words.align, DrawItem::Align::Center);

    // Screen items follow every world item and keep the order they were given in.
    EXPECT_EQ(list.items[4].space, DrawItem::Space::Screen);
    EXPECT_EQ(list.items[4].object->Name(), "Hud");
    EXPECT_EQ(list.items[5].object->Name(), "Hud 2");
}

TEST_F(RenderTest, ParticlesFlyOutAndFadeTheSameWayEveryRun) {
    // Two identical scenes, stepped alike, give identical bursts.
    const auto burstAfter = [](int frames) {
        // A private engine starts each run from the same state, which the exact position
        // comparison below depends on.
        Engine local;
        SceneObject& object = local.CreateObject("Splash");
        object.GetTransform().SetPosition({1, 2, 0});
        auto& effect = object.AddBehaviour<ParticleEffect>();
        effect.SetDuration(0.5f);
        effect.SetBurstCount(8);
        effect.SetColor({0, 1, 0, 0.8f});
        effect.SetSortingOrder(3);
        for (int i = 0; i < frames; ++i) {
            local.Step(1.0f / 60.0f);
        }
        DrawList list;
        Renderer::BuildDrawList(local, list);
        // The items outlive the local engine, so the caller may read their values but must not
        // follow an object pointer in them.
        return list.items;
    };
    // At 60 steps a second, 6 frames are 0.1 s and 24 are 0.4 s, both inside the 0.5 s duration;
    // 31 frames are about 0.517 s and lie past it.
    const std::vector<DrawItem> early = burstAfter(6);
    const std::vector<DrawItem> again = burstAfter(6);
    const std::vector<DrawItem> late = burstAfter(24);
    ASSERT_EQ(early.size(), 8u);
    ASSERT_EQ(late.size(), 8u);
    float smallestGap = 1e9f;
    for (std::size_t i = 0; i < early.size(); ++i) {
        EXPECT_EQ(early[i].position, again[i].position) << i;
        EXPECT_EQ(early[i].shape, Shape::Circle);
        EXPECT_EQ(early[i].space, DrawItem::Space::World);
        EXPECT_EQ(early[i].sortingOrder, 3);
        const Vector3 origin{1, 2, 0};
        EXPECT_GT(Vector3::Distance(late[i].position, origin),
                  Vector3::Distance(early[i].position, origin))
            << i;
        EXPECT_LT(late[i].color.a, early[i].color.a) << i;
        EXPECT_LT(early[i].color.a, 0.8f) << i;
        EXPECT_LE(late[i].size.x, early[i].size.x) << i;
        // Looks at each pair once, 8 * 7 / 2 = 28 in all.
        for (std::size_t j = 0; j < i; ++j) {
            smallestGap =
                std::min(smallestGap, Vector3::Distance(early[i].position, early[j].position));
        }
    }
    EXPECT_GT(smallestGap, 0.01f) << "particles should spread, not stack";
    // Over after its duration.
    EXPECT_TRUE(burstAfter(31).empty());
}

}  // namespace
}  // namespace slicefall
