/*
 * Checks the canvas layer: its scale factor, how rectangles resolve from anchors, pivot, size and
 * position, and the draw items a canvas produces. Layout values are in canvas units, while world
 * corners, transform positions and draw items are in screen pixels, so expected pixels are units
 * times the scale factor. The fixture builds a canvas on a 1080 x 1920 screen, where that factor
 * is 1, and some tests change the global screen size to get another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/AlphaGroup.h"
#include "platform/Canvas.h"
#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/InputScript.h"
#include "platform/RectTransform.h"
#include "platform/Screen.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"

namespace slicefall {
namespace {

// Pointer events handed to the next frame.
struct PendingInput : Input::Source {
    std::vector<InputScript::Event> events;
    void Poll(Input& input, double /*realTime*/) override {
        for (const InputScript::Event& event : events) {
            switch (event.type) {
                case InputScript::Event::Type::Down:
                    input.Press(event.position);
                    break;
                case InputScript::Event::Type::Up:
                    input.Release(event.position);
                    break;
                case InputScript::Event::Type::Move:
                    input.Move(event.position);
                    break;
            }
        }
        // Without this the same events would be sent again on the next poll.
        events.clear();
    }
};

// Tests fill this by position, so the field order matters. Where the two anchors differ on an
// axis, size is added to the distance between them: -100 across a 1080 wide parent gives 980.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 size{100, 100};
    Vector2 position{0, 0};
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Current() = {1080, 1920};
        canvas = &engine.CreateObject("Canvas").AddBehaviour<Canvas>();
        auto source = std::make_unique<PendingInput>();
        // Taken before the move, which leaves the unique_ptr empty. The engine's input holds the
        // source from then on.
        input = source.get();
        engine.GetInput().AddSource(std::move(source));
    }

    // A null parent means the canvas itself.
    RectTransform& Element(const std::string& name, const Layout& layout,
                           Transform* parent = nullptr) {
        SceneObject& object =
            engine.CreateObject(name, parent != nullptr ? parent : &canvas->GetTransform());
        auto& rect = object.AddBehaviour<RectTransform>();
        rect.SetAnchorMin(layout.anchorMin);
        rect.SetAnchorMax(layout.anchorMax);
        rect.SetPivot(layout.pivot);
        rect.SetSizeDelta(layout.size);
        rect.SetAnchoredPosition(layout.position);
        return rect;
    }
    UiImage& Image(const std::string& name, const Layout& layout, Transform* parent = nullptr,
                   Color color = {1, 1, 1, 1}) {
        auto& image = Element(name, layout, parent).Object().AddBehaviour<UiImage>();
        image.SetColor(color);
        return image;
    }
    // Anchors on opposite corners with no extra size make the element match its parent.
    static Layout Full() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
    // A box by its lower-left corner and size, in canvas units, directly under the canvas.
    static Layout Box(float x, float y, float w, float h) {
        // With anchors and pivot at the lower-left corner, the position is that corner itself,
        // measured from the parent's; an element inside another one works the same way.
        return {{0, 0}, {0, 0}, {0, 0}, {w, h}, {x, y}};
    }

    DrawList Draw() const {
        DrawList list;
        canvas->AppendDrawItems(list);
        return list;
    }
    std::vector<std::string> DrawnNames() const {
        std::vector<std::string> names;
        // An object with both an image and a text appears once for each.
        for (const DrawItem& item : Draw().items) {
            names.push_back(item.object->Name());
        }
        return names;
    }
    void Frame(std::vector<InputScript::Event> events = {}) {
        input->events = std::move(events);
        engine.Step(1.0f / 60.0f);
    }
    static InputScript::Event Down(Vector2 at) { return {0, InputScript::Event::Type::Down, at}; }
    static InputScript::Event Up(Vector2 at) { return {0, InputScript::Event::Type::Up, at}; }

    Engine engine;
    Canvas* canvas = nullptr;
    PendingInput* input = nullptr;
};

void ExpectCorners(const std::array<Vector3, 4>& corners, Vector2 min, Vector2 max,
                   const std::string& what) {
    // Corners run from lower left to upper left, upper right and lower right.
    const Vector2 expected[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << what << " corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << what << " corner " << i;
    }
}

TEST(CanvasScaleTest, FitsTheWholeReferenceOnAnyScreen) {
    struct Row {
        int width, height;
        float scale;
    };
    // The factor is the smaller of width / 1080 and height / 1920: 720 x 1920 gives min(0.667, 1)
    // and 1080 x 2400 gives min(1, 1.25). An empty screen gives 1 instead of 0.
    for (const Row row :
         {Row{1080, 1920, 1.0f}, Row{540, 960, 0.5f}, Row{2160, 3840, 2.0f}, Row{1080, 2400, 1.0f},
          Row{1440, 1920, 1.0f}, Row{720, 1920, 2.0f / 3}, Row{0, 0, 1.0f}}) {
        EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(row.width, row.height), row.scale)
            << row.width << "x" << row.height;
    }
}

TEST_F(UiTest, RectanglesLayOutFromAnchorsPivotSizeAndPosition) {
    struct Row {
        const char* name;
        Layout layout;
        bool inPanel;      // in a 400 x 400 panel whose lower-left corner is the screen's centre
        Vector2 min, max;  // expected at 1080 x 1920
    };
    // For the stretched pivot, the width is 1080 - 80 = 1000 and the pivot sits 0.25 * 1080 + 5 =
    // 275 across, so the left edge is 275 - 0.25 * 1000 = 25 and the right edge 1025.
    const Row rows[] = {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}},
         false,
         {440, 910},
         {640, 1010}},
        {"corner", {{0, 0}, {0, 0}, {0, 0}, {300, 150}, {10, 20}}, false, {10, 20}, {310, 170}},
        {"inset",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}},
         false,
         {50, 100},
         {1030, 1820}},
        {"top bar",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, -50}},
         false,
         {0, 1670},
         {1080, 1870}},
        {"bottom right",
         {{1, 0}, {1, 0}, {1, 0}, {100, 100}, {-20, 30}},
         false,
         {960, 30},
         {1060, 130}},
        {"stretched pivot",
         {{0, 0}, {1, 0}, {0.25f, 0}, {-80, 60}, {5, 0}},
         false,
         {25, 0},
         {1025, 60}},
        {"upper quarter",
         {{0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 0}},
         true,
         {750, 1160},
         {950, 1360}},
        {"panel bottom strip",
         {{0, 0}, {1, 0}, {0, 0}, {-40, 50}, {20, 0}},
         true,
         {560, 960},
         {920, 1010}},
    };
    RectTransform& panel = Element("panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}, {}});
    std::vector<RectTransform*> rects;
    for (const Row& row : rows) {
        rects.push_back(
            &Element(row.name, row.layout, row.inPanel ? &panel.GetTransform() : nullptr));
    }
    // The second pass reuses the same elements on a screen of half the size; the scale becomes 0.5
    // and the expected pixel values halve.
    for (const int divisor : {1, 2}) {
        Screen::Current() = {1080 / divisor, 1920 / divisor};
        const float d = static_cast<float>(divisor);
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const std::string what = std::string(rows[i].name) + " at 1/" + std::to_string(divisor);
            ExpectCorners(rects[i]->GetWorldCorners(), rows[i].min / d, rows[i].max / d, what);
            // The transform follows: its world position is the pivot in pixels.
            const Vector2 pivot =
                rows[i].min + Vector2{(rows[i].max.x - rows[i].min.x) * rows[i].layout.pivot.x,
                                      (rows[i].max.y - rows[i].min.y) * rows[i].layout.pivot.y};
            EXPECT_NEAR(rects[i]->GetTransform().Position().x, pivot.x / d, 1e-3f) << what;
            EXPECT_NEAR(rects[i]->GetTransform().Position().y, pivot.y / d, 1e-3f) << what;
            // Sizes stay in canvas units whatever the screen.
            EXPECT_NEAR(rects[i]->Rect().width, rows[i].max.x - rows[i].min.x, 1e-3f) << what;
            EXPECT_TRUE(rects[i]->Contains((rows[i].min + rows[i].max) / (2 * d))) << what;
            EXPECT_FALSE(rects[i]->Contains(rows[i].max / d + Vector2{1, 1})) << what;
        }
    }
    // In the parent's units, from the parent's pivot (the panel's lower-left corner).
    EXPECT_EQ(rects[6]->RectInParent(), (UiRect{210, 200, 200, 200}));
    // Measured from the element's own pivot at its centre, hence -100 on both axes. These are
    // units, so the half-size screen left by the loop does not matter.
    EXPECT_EQ(rects[6]->Rect(), (UiRect{-100, -100, 200, 200}));
}

TEST_F(UiTest, CanvasCoversTheScreenAndGrowsOnTallScreens) {
    Screen::Current() = {1080, 2400};
    // The scale stays 1 because the width limits it, so the extra 480 pixels of height make the
    // canvas 2400 units tall.
    RectTransform& full = Element("full", Full());
    ExpectCorners(full.GetWorldCorners(), {0, 0}, {1080, 2400}, "full");
    RectTransform& top = Element("top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {100, 100}, {0, 0}});
    ExpectCorners(top.GetWorldCorners(), {490, 2300}, {590, 2400}, "top");
    // A rectangle on the canvas object itself is the screen.
    RectTransform& root = canvas->Object().AddBehaviour<RectTransform>();
    ExpectCorners(root.GetWorldCorners(), {0, 0}, {1080, 2400}, "root");
}

TEST_F(UiTest, PlacingByScreenPositionOrTransformMovesTheAnchoredPosition) {
    Screen::Current() = {540, 960};
    // At 540 x 960 the scale is 0.5, so the panel covers pixels 50 to 250 on both axes and the
    // tile is centred on its upper right corner at (250, 250).
    RectTransform& panel = Element("panel", {{0, 0}, {0, 0}, {0, 0}, {400, 400}, {100, 100}});
    RectTransform& tile =
        Element("tile", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {40, 20}, {0, 0}}, &panel.GetTransform());
    ExpectCorners(tile.GetWorldCorners(), {240, 245}, {260, 255}, "before");

    // A tile following something in the world is placed by its pixel position.
    tile.SetScreenPosition({100, 50});
    EXPECT_EQ(tile.ScreenPosition(), (Vector2{100, 50}));
    // Pixel (100, 50) is (200, 100) in units, and the tile's anchor is at (500, 500): 200 - 500 =
    // -300 and 100 - 500 = -400.
    EXPECT_NEAR(tile.AnchoredPosition().x, -300, 1e-3f);
    EXPECT_NEAR(tile.AnchoredPosition().y, -400, 1e-3f);
    ExpectCorners(tile.GetWorldCorners(), {90, 45}, {110, 55}, "screen position");

    // So is one whose transform is moved directly; the layout takes it back.
    tile.GetTransform().SetPosition({200, 300, 0});
    // Pixel (200, 300) is (400, 600) in units, which is -100 and 100 from the same anchor.
    EXPECT_NEAR(tile.AnchoredPosition().x, -100, 1e-3f);
    EXPECT_NEAR(tile.AnchoredPosition().y, 100, 1e-3f);
    ExpectCorners(tile.GetWorldCorners(), {190, 295}, {210, 305}, "transform");

    // The anchored position holds when the parent moves or changes size.
    panel.SetAnchoredPosition({0, 0});
    panel.SetSizeDelta({200, 200});
    // The panel's upper right corner is now (200, 200) in units; adding (-100, 100) gives (100,
    // 300), or pixel (50, 150).
    ExpectCorners(tile.GetWorldCorners(), {40, 145}, {60, 155}, "parent changed");
    // Each frame lays the canvas out, so a plain transform read is current too.
    panel.SetSizeDelta({400, 400});
    Frame();
    EXPECT_EQ(tile.GetTransform().Position(), (Vector3{150, 250, 0}));
    // No frame follows this change, so the re-parenting below must work from the new layout and
    // not from the position the last frame left in the transform.
    panel.SetSizeDelta({200, 200});

    // Re-parenting keeps the place on screen.
    tile.GetTransform().SetParent(&canvas->GetTransform());
    ExpectCorners(tile.GetWorldCorners(), {40, 145}, {60, 155}, "re-parented");
    // The anchor is now the canvas's upper right corner, (1080, 1920): 100 - 1080 = -980 and 300 -
    // 1920 = -1620.
    EXPECT_NEAR(tile.AnchoredPosition().x, -980, 1e-3f);
    EXPECT_NEAR(tile.AnchoredPosition().y, -1620, 1e-3f);
}

TEST_F(UiTest, ScaleAndTurnApplyAboutThePivot) {
    RectTransform& box = Element("box", Box(100, 100, 200, 100));
    // The pivot is the lower-left corner, which stays at (100, 100) while 200 x 100 becomes 100 x
    // 200.
    box.GetTransform().SetLocalScale({0.5f, 2, 1});
    ExpectCorners(box.GetWorldCorners(), {100, 100}, {200, 300}, "scaled");
    box.GetTransform().SetLocalScale({1, 1, 1});
    box.SetPivot({0.5f, 0.5f});
    box.SetAnchoredPosition({500, 500});
    box.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // The lower-left offset (-100, -50) turns to (50, -100), so corner 0 ends up at (550, 400).
    const auto corners = box.GetWorldCorners();
    // Turned a quarter counter-clockwise about (500, 500): now 100 wide and 200 tall.
    EXPECT_NEAR(corners[0].x, 550, 1e-3f);
    EXPECT_NEAR(corners[0].y, 400, 1e-3f);
    // Without the turn these two answers would be swapped.
    EXPECT_TRUE(box.Contains({540, 590}));
    EXPECT_FALSE(box.Contains({590, 540}));
}

TEST_F(UiTest, DrawsInSiblingOrderWithGroupAlpha) {
    Screen::Current() = {540, 960};
    Image("back", Full(), nullptr, {0, 0, 1, 1});
    UiImage& a = Image("a", Box(0, 0, 200, 200), nullptr, {1, 0, 0, 0.8f});
    UiImage& a1 = Image("a1", Box(0, 0, 20, 20), &a.GetTransform(), {1, 1, 1, 0.5f});
    // At a scale of 0.5 this box is centred on pixel (200, 175) and is 100 x 50 pixels.
    UiImage& b = Image("b", Box(300, 300, 200, 100));
    auto& label = b.Object().AddBehaviour<UiText>();
    label.SetText("Buy");
    label.SetFontSize(40);
    // These four add nothing to the list: an inactive object, a colour with zero alpha, a disabled
    // image and an empty text.
    Image("hidden", Full()).Object().SetActive(false);
    Image("clear", Full(), nullptr, {1, 1, 1, 0});
    Image("off", Full()).SetEnabled(false);
    UiText& empty = Element("empty", Full()).Object().AddBehaviour<UiText>();
    empty.SetColor({1, 1, 1, 1});

    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"back", "a", "a1", "b", "b"}));
    const DrawList list = Draw();
    for (const DrawItem& item : list.items) {
        EXPECT_EQ(item.space, DrawItem::Space::Screen);
    }
    // Pixels, centre and size.
    EXPECT_EQ(list.items[3].position, (Vector3{200, 175, 0}));
    EXPECT_EQ(list.items[3].size, (Vector2{100, 50}));
    EXPECT_EQ(list.items[3].shape, SpriteRenderer::Shape::Box);
    EXPECT_EQ(list.items[4].kind, DrawItem::Kind::Text);
    EXPECT_EQ(list.items[4].text, "Buy");
    EXPECT_FLOAT_EQ(list.items[4].textSize, 20.0f);

    // Later siblings draw on top.
    a.GetTransform().SetAsLastSibling();
    b.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"b", "b", "back", "a", "a1"}));

    // Groups multiply down the hierarchy; a disabled one counts for nothing.
    a.Object().AddBehaviour<AlphaGroup>().SetAlpha(0.5f);
    auto& inner = a1.Object().AddBehaviour<AlphaGroup>();
    inner.SetAlpha(0.5f);
    // At zero alpha this would hide the whole canvas if the disabled state were ignored.
    AlphaGroup& off = canvas->Object().AddBehaviour<AlphaGroup>();
    off.SetAlpha(0.0f);
    off.SetEnabled(false);
    // Redraws on each call, so it sees the latest alphas. The result -1 means the name is not in
    // the list.
    auto alphaOf = [&](const std::string& name) {
        for (const DrawItem& item : Draw().items) {
            if (item.object->Name() == name) {
                return item.color.a;
            }
        }
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(alphaOf("a"), 0.4f);
    // The image's own 0.5 times the two groups gives 0.5 * 0.5 * 0.5; the 0.8 in the parent
    // image's colour is not passed down.
    EXPECT_FLOAT_EQ(alphaOf("a1"), 0.125f);
    EXPECT_FLOAT_EQ(alphaOf("back"), 1.0f);
    // A group at zero hides its subtree from the list.
    inner.SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(alphaOf("a1"), -1.0f);
}

}  // namespace
}  // namespace slicefall
