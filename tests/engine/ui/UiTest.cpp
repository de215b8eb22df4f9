/*
 * Checks how UI rectangles are laid out, drawn, hit by the pointer and clicked, by running an
 * engine and comparing results with numbers worked out by hand. The fixture builds an engine with
 * one event system and one canvas, and its tests add elements through Element and Image. Pointer
 * events wait in a pending input source until Frame steps the engine over them; the test then
 * reads corners, draw lists, ray cast hits or click counts. The screen starts at 1080 x 1920,
 * where one canvas unit is one pixel, and other sizes change the scale or the canvas height. Later
 * siblings draw on top and are hit first, so creation order is part of many expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/render/AlphaGroup.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

// Pointer events handed to the next frame.
struct PendingInput : Input::Source {
    std::vector<InputScript::Event> events;
    void Poll(Input& input, double /*realTime*/) override {
        // Events are played in list order within a single poll, so a Down followed by an Up makes
        // a whole tap in one frame. The time stored in each event is not looked at here.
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
        // Each batch is played once. Without this, every later frame would repeat the same presses
        // and releases.
        events.clear();
    }
};

// The five values that place a RectTransform. The defaults describe a 100 x 100 box centred in its
// parent. Where the anchors differ on an axis, size is added to the span between them, so a
// negative size makes an inset.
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
        // This is the size at which the canvas scale is 1, so expectations can be written in
        // pixels and canvas units alike until a test sets another screen.
        Screen::Of(engine) = {1080, 1920};
        // First, so that its per-frame step runs before anything the tests add.
        engine.CreateObject("EventSystem").AddBehaviour<EventSystem>();
        canvas = &engine.CreateObject("Canvas").AddBehaviour<Canvas>();
        auto source = std::make_unique<PendingInput>();
        // The raw pointer is taken before the move below hands ownership to the engine. It stays
        // usable because the source lives as long as the engine keeps it, and the fixture only
        // borrows it.
        input = source.get();
        engine.GetInput().AddSource(std::move(source));
    }

    // Creates an object with a RectTransform and applies the layout to it. A null parent means
    // directly under the canvas. Names need not be unique, but DrawnNames and HitNames report
    // them, so tests that compare names pick distinct ones where it matters.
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
    // Adds an image to a new element and returns the image; its rectangle is reached through the
    // object. The default colour is opaque white, so any tint multiplied into it shows up
    // unchanged in the draw list.
    UiImage& Image(const std::string& name, const Layout& layout, Transform* parent = nullptr,
                   Color color = {1, 1, 1, 1}) {
        auto& image = Element(name, layout, parent).Object().AddBehaviour<UiImage>();
        image.SetColor(color);
        return image;
    }
    // Anchors on opposite corners with no extra size make the element exactly as large as its
    // parent.
    static Layout Full() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
    // A box by its lower-left corner and size, in canvas units, directly under the canvas.
    static Layout Box(float x, float y, float w, float h) {
        // With both anchors and the pivot at zero, the anchored position is the lower-left corner
        // itself. For a child element the same values count from the parent's lower-left corner.
        return {{0, 0}, {0, 0}, {0, 0}, {w, h}, {x, y}};
    }

    // Builds a fresh list on each call, so it shows the state at that moment, including changes
    // made since the last frame.
    DrawList Draw() const {
        DrawList list;
        canvas->AppendDrawItems(list);
        return list;
    }
    // Gives one name per draw item, from the bottom up. An object that draws both an image and a
    // text therefore appears twice.
    std::vector<std::string> DrawnNames() const {
        std::vector<std::string> names;
        // The loop binds to a member of the temporary list, which keeps the whole list alive until
        // the loop ends.
        for (const DrawItem& item : Draw().items) {
            names.push_back(item.object->Name());
        }
        return names;
    }
    // Names what lies under a pixel position, topmost first, which is the reverse of the drawing
    // order. It needs an enabled event system, because Current returns null when there is none.
    std::vector<std::string> HitNames(Vector2 point) {
        std::vector<std::string> names;
        for (const auto& hit : EventSystem::Current(engine)->RaycastAll(point)) {
            names.push_back(hit.object->Name());
        }
        return names;
    }
    // Replaces whatever was pending with these events and runs one frame over them. Called with no
    // arguments, it is a frame without pointer events.
    void Frame(std::vector<InputScript::Event> events = {}) {
        input->events = std::move(events);
        engine.Step(kFrame);
    }
    static InputScript::Event Down(Vector2 at) { return {0, InputScript::Event::Type::Down, at}; }
    static InputScript::Event Up(Vector2 at) { return {0, InputScript::Event::Type::Up, at}; }

    // Owns the objects and the input source that the two pointers below refer to. Those pointers
    // are filled in by SetUp and are null before it.
    Engine engine;
    Canvas* canvas = nullptr;
    PendingInput* input = nullptr;
};

// Compares corners with an upright rectangle, allowing a thousandth of a pixel for rounding. A
// turned rectangle needs another check, since its corners no longer match this order.
void ExpectCorners(const std::array<Vector3, 4>& corners, Vector2 min, Vector2 max,
                   const std::string& what) {
    // The order is lower left, upper left, upper right, lower right, the same as GetWorldCorners
    // returns.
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
    // The scale is the smaller of width / 1080 and height / 1920, so nothing of the reference is
    // cut off. For 720 x 1920 the ratios are 2/3 and 1, giving 2/3; for 1440 x 1920 they are 1.33
    // and 1, giving 1. An empty screen gives 1 rather than 0.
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
    // The order matters: the checks after the loop address "upper quarter" by its index, 6. In
    // "stretched pivot" the width is 1080 - 80 = 1000 and the pivot sits at a quarter of the
    // anchor span plus 5, which is 275. A quarter of the width lies left of it, so the box runs
    // from 25 to 1025.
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
    // Its lower-left corner lands on (540, 960) because the anchor is the screen's centre and the
    // pivot is zero. A child's expected position is that point plus its place in the panel.
    RectTransform& panel = Element("panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}, {}});
    std::vector<RectTransform*> rects;
    for (const Row& row : rows) {
        rects.push_back(
            &Element(row.name, row.layout, row.inPanel ? &panel.GetTransform() : nullptr));
    }
    // The same rectangles are measured again after the screen is halved, with no frame in between,
    // so the measuring itself has to notice the new size. Pixel values halve while canvas units do
    // not.
    for (const int divisor : {1, 2}) {
        Screen::Of(engine) = {1080 / divisor, 1920 / divisor};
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
            // One pixel beyond the upper-right corner on both axes is already outside.
            EXPECT_FALSE(rects[i]->Contains(rows[i].max / d + Vector2{1, 1})) << what;
        }
    }
    // In the parent's units, from the parent's pivot (the panel's lower-left corner).
    EXPECT_EQ(rects[6]->RectInParent(), (UiRect{210, 200, 200, 200}));
    // Rect counts from the element's own pivot. With the pivot in the middle of 200 x 200, the
    // lower-left corner is at (-100, -100). In the parent's units the same corner is at 210: half
    // of the panel's 400 plus the offset of 10.
    EXPECT_EQ(rects[6]->Rect(), (UiRect{-100, -100, 200, 200}));
}

TEST_F(UiTest, CanvasCoversTheScreenAndGrowsOnTallScreens) {
    // Both width / 1080 = 1 and height / 1920 = 1.25 are possible scales, and the smaller one
    // wins. The canvas is then 1080 x 2400 units, so the extra height becomes room instead of
    // magnification.
    Screen::Of(engine) = {1080, 2400};
    RectTransform& full = Element("full", Full());
    ExpectCorners(full.GetWorldCorners(), {0, 0}, {1080, 2400}, "full");
    RectTransform& top = Element("top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {100, 100}, {0, 0}});
    ExpectCorners(top.GetWorldCorners(), {490, 2300}, {590, 2400}, "top");
    // A rectangle on the canvas object itself is the screen.
    RectTransform& root = canvas->Object().AddBehaviour<RectTransform>();
    ExpectCorners(root.GetWorldCorners(), {0, 0}, {1080, 2400}, "root");
}

TEST_F(UiTest, PlacingByScreenPositionOrTransformMovesTheAnchoredPosition) {
    // The scale is 0.5 here, so each pixel is two canvas units. The panel covers 50 to 250 pixels
    // on both axes, and the tile's anchor is the panel's upper-right corner: (500, 500) in units,
    // (250, 250) in pixels.
    Screen::Of(engine) = {540, 960};
    RectTransform& panel = Element("panel", {{0, 0}, {0, 0}, {0, 0}, {400, 400}, {100, 100}});
    RectTransform& tile =
        Element("tile", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {40, 20}, {0, 0}}, &panel.GetTransform());
    ExpectCorners(tile.GetWorldCorners(), {240, 245}, {260, 255}, "before");

    // A tile following something in the world is placed by its pixel position.
    tile.SetScreenPosition({100, 50});
    EXPECT_EQ(tile.ScreenPosition(), (Vector2{100, 50}));
    // Pixel (100, 50) is (200, 100) in units. Less the anchor at (500, 500), that leaves (-300,
    // -400).
    EXPECT_NEAR(tile.AnchoredPosition().x, -300, 1e-3f);
    EXPECT_NEAR(tile.AnchoredPosition().y, -400, 1e-3f);
    ExpectCorners(tile.GetWorldCorners(), {90, 45}, {110, 55}, "screen position");

    // So is one whose transform is moved directly; the layout takes it back.
    tile.GetTransform().SetPosition({200, 300, 0});
    // The moved transform is turned back into an anchored position: pixel (200, 300) is (400, 600)
    // in units, which is (-100, 100) from the anchor.
    EXPECT_NEAR(tile.AnchoredPosition().x, -100, 1e-3f);
    EXPECT_NEAR(tile.AnchoredPosition().y, 100, 1e-3f);
    ExpectCorners(tile.GetWorldCorners(), {190, 295}, {210, 305}, "transform");

    // The anchored position holds when the parent moves or changes size.
    panel.SetAnchoredPosition({0, 0});
    // The anchor is now at (200, 200) in units. The kept offset (-100, 100) puts the tile at (100,
    // 300), which is pixel (50, 150).
    panel.SetSizeDelta({200, 200});
    ExpectCorners(tile.GetWorldCorners(), {40, 145}, {60, 155}, "parent changed");
    // The change lays the children out, so a plain transform read is current too.
    panel.SetSizeDelta({400, 400});
    EXPECT_EQ(tile.GetTransform().Position(), (Vector3{150, 250, 0}));
    // Goes back to the small panel, so that the re-parenting below starts from the tile position
    // checked earlier.
    panel.SetSizeDelta({200, 200});

    // Re-parenting keeps the place on screen.
    tile.GetTransform().SetParent(&canvas->GetTransform());
    ExpectCorners(tile.GetWorldCorners(), {40, 145}, {60, 155}, "re-parented");
    // The tile is still at (100, 300) in units, but its anchor is now the canvas corner at (1080,
    // 1920), so the offset becomes (-980, -1620).
    EXPECT_NEAR(tile.AnchoredPosition().x, -980, 1e-3f);
    EXPECT_NEAR(tile.AnchoredPosition().y, -1620, 1e-3f);
}

// Nothing lays the tree out every frame: each kind of change lays out what it moves, and a plain
// transform read right after it is current.
TEST_F(UiTest, EveryChangeLaysOutWhatItMoves) {
    // The pivot equals the anchor and the offset is zero, so the transform's position is exactly
    // the parent's upper-right corner. Reading it tells where the parent ends.
    const Layout topRight{{1, 1}, {1, 1}, {1, 1}, {10, 10}, {0, 0}};

    // A taller screen: the next frame lays out the whole tree, the inactive part included.
    RectTransform& panel = Element("panel", Full());
    RectTransform& corner = Element("corner", topRight, &panel.GetTransform());
    RectTransform& hidden = Element("hidden", Full());
    RectTransform& hiddenCorner = Element("hidden corner", topRight, &hidden.GetTransform());
    hidden.Object().SetActive(false);
    Screen::Of(engine) = {1080, 2400};
    Frame();
    EXPECT_EQ(corner.GetTransform().Position(), (Vector3{1080, 2400, 0}));
    EXPECT_EQ(hiddenCorner.GetTransform().Position(), (Vector3{1080, 2400, 0}));

    // A new parent of another size: the children follow at once.
    RectTransform& left = Element("left", Box(0, 0, 200, 200));
    RectTransform& right = Element("right", Box(500, 500, 400, 400));
    RectTransform& stretched = Element("stretched", Full(), &left.GetTransform());
    RectTransform& inner = Element("inner", topRight, &stretched.GetTransform());
    // SetParent keeps the world position by default, so only the size comes from the new parent.
    stretched.GetTransform().SetParent(&right.GetTransform());
    // The stretched rectangle keeps its centre (100, 100) and takes the new 400 x 400.
    EXPECT_EQ(inner.GetTransform().Position(), (Vector3{300, 300, 0}));

    // A transform moved by hand keeps its offset from its anchor through a resize that
    // follows before any frame.
    RectTransform& box = Element("box", Box(0, 0, 400, 400));
    RectTransform& moved =
        Element("moved", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {20, 20}, {0, 0}}, &box.GetTransform());
    // The local position counts from the box's pivot, its lower-left corner. With the anchor at
    // (400, 400), moving to (350, 350) means an offset of (-50, -50), and after the resize the
    // anchor at (200, 200) gives (150, 150).
    moved.GetTransform().SetLocalPosition({350, 350, 0});
    box.SetSizeDelta({200, 200});
    EXPECT_EQ(moved.GetTransform().Position(), (Vector3{150, 150, 0}));

    // A rectangle given to an object after its children lays them out in it.
    SceneObject& late = engine.CreateObject("late", &canvas->GetTransform());
    RectTransform& early = Element("early", topRight, &late.GetTransform());
    // The new rectangle takes its default layout, 100 x 100 around the canvas centre at (540,
    // 1200). Its upper-right corner, where the child sits, is therefore (590, 1250).
    late.AddBehaviour<RectTransform>();
    EXPECT_EQ(early.GetTransform().Position(), (Vector3{590, 1250, 0}));
}

// Corners are remembered between ray casts and draws; whatever changes after one (within the same
// frame, before any layout pass) is hit, drawn and measured where it now is.
TEST_F(UiTest, ARectangleChangedAfterACastIsFoundWhereItNowIs) {
    // Hands each row the objects it may change. The members are references, so a change acts on
    // the live elements of the current round.
    struct Parts {
        RectTransform& target;
        RectTransform& panel;
        RectTransform& other;
        Engine& engine;
    };
    struct Row {
        const char* name;
        std::function<void(Parts&)> change;
        Vector2 min, max;  // the target's screen rectangle afterwards
    };
    const Row rows[] = {
        {"own transform moved",
         [](Parts& p) {
             p.target.GetTransform().SetLocalPosition({150, 0, 0});
         },
         {250, 100},
         {350, 200}},
        {"parent moved",
         [](Parts& p) {
             p.panel.GetTransform().SetLocalPosition({100, 400, 0});
         },
         {100, 400},
         {200, 500}},
        {"parent scaled",
         [](Parts& p) {
             // The panel scales about its pivot at (100, 100). The target begins at that same
             // point, so its 100 x 100 grows to 300 x 300 from a fixed corner.
             p.panel.GetTransform().SetLocalScale({3, 3, 1});
         },
         {100, 100},
         {400, 400}},
        {"parent turned",
         [](Parts& p) { p.panel.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90)); },
         {0, 100},
         {100, 200}},
        {"re-parented",
         [](Parts& p) { p.target.GetTransform().SetParent(&p.other.GetTransform(), false); },
         {600, 1000},
         {700, 1100}},
        {"resized",
         [](Parts& p) {
             p.target.SetSizeDelta({300, 50});
         },
         {100, 100},
         {400, 150}},
        {"anchored elsewhere",
         [](Parts& p) {
             p.target.SetAnchoredPosition({200, 200});
         },
         {300, 300},
         {400, 400}},
        {"parent laid out again",
         [](Parts& p) {
             p.panel.SetAnchoredPosition({700, 50});
         },
         {700, 50},
         {800, 150}},
        {"screen halved",
         [](Parts& p) {
             // No rectangle is touched here. Only the canvas scale changes, so remembered corners
             // must also depend on the screen size.
             Screen::Of(p.engine) = {540, 960};
         },
         {50, 50},
         {100, 100}},
    };
    for (const Row& row : rows) {
        // The "screen halved" row leaves a smaller screen behind, so every round sets the size
        // again before it builds anything.
        Screen::Of(engine) = {1080, 1920};
        RectTransform& panel = Element("panel", Box(100, 100, 400, 400));
        RectTransform& other = Element("other", Box(600, 1000, 400, 400));
        // The target is the only image. The panel and the other box have no graphic, so they are
        // neither drawn nor hit, and the lists below hold one entry at most.
        Image("target", Box(0, 0, 100, 100), &panel.GetTransform());
        RectTransform& target =
            *panel.GetTransform().GetChild(0).Object().GetBehaviour<RectTransform>();
        Parts parts{target, panel, other, engine};
        // Both ways of asking remember what they worked out.
        ExpectCorners(target.GetWorldCorners(), {100, 100}, {200, 200}, row.name);
        // The casts, the draw and the corner reading before the change are what fill the
        // remembered corners. Without them the row could pass even if nothing were ever refreshed.
        ASSERT_EQ(HitNames({150, 150}), (std::vector<std::string>{"target"})) << row.name;
        ASSERT_EQ(Draw().items.size(), 1u) << row.name;

        row.change(parts);

        const Vector2 centre = (row.min + row.max) * 0.5f;
        EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"target"})) << row.name;
        // Compared as a box: a turn moves which corner comes first.
        const auto corners = target.GetWorldCorners();
        // Start from a real corner, so the box grows only over points the target has. A start at
        // zero would wrongly pull in the origin.
        Vector2 low = corners[0].XY();
        Vector2 high = corners[0].XY();
        for (const Vector3& corner : corners) {
            low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
            high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
        }
        EXPECT_NEAR(low.x, row.min.x, 1e-3f) << row.name;
        EXPECT_NEAR(low.y, row.min.y, 1e-3f) << row.name;
        EXPECT_NEAR(high.x, row.max.x, 1e-3f) << row.name;
        EXPECT_NEAR(high.y, row.max.y, 1e-3f) << row.name;
        const DrawList list = Draw();
        ASSERT_EQ(list.items.size(), 1u) << row.name;
        EXPECT_NEAR(list.items[0].position.x, centre.x, 1e-3f) << row.name;
        EXPECT_NEAR(list.items[0].position.y, centre.y, 1e-3f) << row.name;
        // Only where it was before and is no longer is nothing hit.
        const Vector2 before{150, 150};
        // In some rows the target still covers the old point, as when the panel is scaled and the
        // box runs from 100 to 400. The empty hit is expected only when the new box has left it.
        if (!UiRect{row.min.x, row.min.y, row.max.x - row.min.x, row.max.y - row.min.y}.Contains(
                before)) {
            EXPECT_TRUE(HitNames(before).empty()) << row.name;
        }
        // Destroying the panel takes the target with it, so the next round again finds a single
        // image on the canvas.
        engine.DestroyAtOnce(panel.Object());
        engine.DestroyAtOnce(other.Object());
    }
}

TEST_F(UiTest, ScaleAndTurnApplyAboutThePivot) {
    RectTransform& box = Element("box", Box(100, 100, 200, 100));
    // The pivot is the lower-left corner, so that corner stays at (100, 100) while 200 x 100
    // becomes 100 x 200.
    box.GetTransform().SetLocalScale({0.5f, 2, 1});
    ExpectCorners(box.GetWorldCorners(), {100, 100}, {200, 300}, "scaled");
    box.GetTransform().SetLocalScale({1, 1, 1});
    box.SetPivot({0.5f, 0.5f});
    box.SetAnchoredPosition({500, 500});
    box.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    const auto corners = box.GetWorldCorners();
    // Turned a quarter counter-clockwise about (500, 500): now 100 wide and 200 tall.
    EXPECT_NEAR(corners[0].x, 550, 1e-3f);
    // Corner 0 is still the element's own lower left. Its offset (-100, -50) from the pivot turns
    // into (50, -100), hence (550, 400).
    EXPECT_NEAR(corners[0].y, 400, 1e-3f);
    EXPECT_TRUE(box.Contains({540, 590}));
    // This point lies inside the unturned rectangle, which reaches from 400 to 600 across, but
    // outside the turned one, which ends at 550. It shows that hits follow the rotation.
    EXPECT_FALSE(box.Contains({590, 540}));
}

TEST_F(UiTest, DrawsInSiblingOrderWithGroupAlpha) {
    Screen::Of(engine) = {540, 960};
    Image("back", Full(), nullptr, {0, 0, 1, 1});
    UiImage& a = Image("a", Box(0, 0, 200, 200), nullptr, {1, 0, 0, 0.8f});
    UiImage& a1 = Image("a1", Box(0, 0, 20, 20), &a.GetTransform(), {1, 1, 1, 0.5f});
    // At scale 0.5 the centre (400, 350) becomes pixel (200, 175) and the size 200 x 100 becomes
    // 100 x 50. The font size shrinks likewise, from 40 to 20.
    UiImage& b = Image("b", Box(300, 300, 200, 100));
    auto& label = b.Object().AddBehaviour<UiText>();
    label.SetText("Buy");
    label.SetFontSize(40);
    Image("hidden", Full()).Object().SetActive(false);
    Image("clear", Full(), nullptr, {1, 1, 1, 0});
    Image("off", Full()).SetEnabled(false);
    UiText& empty = Element("empty", Full()).Object().AddBehaviour<UiText>();
    empty.SetColor({1, 1, 1, 1});

    // A parent comes before its children, and a whole subtree before the next sibling. The object
    // "b" gives two items, image then text. Inactive objects, disabled images, images with zero
    // alpha and texts without content give none.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"back", "a", "a1", "b", "b"}));
    const DrawList list = Draw();
    for (const DrawItem& item : list.items) {
        EXPECT_EQ(item.space, DrawItem::Space::Screen);
    }
    // Pixels, centre and size.
    EXPECT_EQ(list.items[3].position, (Vector3{200, 175, 0}));
    EXPECT_EQ(list.items[3].size, (Vector2{100, 50}));
    EXPECT_EQ(list.items[3].shape, BasicShapes::BOX);
    EXPECT_EQ(list.items[4].kind, DrawItem::Kind::Text);
    EXPECT_EQ(list.items[4].text, "Buy");
    EXPECT_FLOAT_EQ(list.items[4].textSize, 20.0f);

    // Later siblings draw on top.
    a.GetTransform().MakeLastSibling();
    b.GetTransform().MakeFirstSibling();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"b", "b", "back", "a", "a1"}));

    // Groups multiply down the hierarchy; a disabled one counts for nothing.
    a.Object().AddBehaviour<AlphaGroup>().SetAlpha(0.5f);
    auto& inner = a1.Object().AddBehaviour<AlphaGroup>();
    inner.SetAlpha(0.5f);
    AlphaGroup& off = canvas->Object().AddBehaviour<AlphaGroup>();
    off.SetAlpha(0.0f);
    off.SetEnabled(false);
    // Returns the alpha of the first item drawn by that object, or -1 when it draws nothing. That
    // value cannot be mistaken for an item with zero alpha.
    auto alphaOf = [&](const std::string& name) {
        for (const DrawItem& item : Draw().items) {
            if (item.object->Name() == name) {
                return item.color.a;
            }
        }
        return -1.0f;
    };
    // The image's own 0.8 times its group's 0.5.
    EXPECT_FLOAT_EQ(alphaOf("a"), 0.4f);
    // Its own 0.5 times both groups, 0.5 x 0.5. The parent image's alpha of 0.8 has no part in it,
    // because only groups pass alpha down.
    EXPECT_FLOAT_EQ(alphaOf("a1"), 0.125f);
    EXPECT_FLOAT_EQ(alphaOf("back"), 1.0f);
    // A group at zero hides its subtree from the list.
    inner.SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(alphaOf("a1"), -1.0f);
}

TEST_F(UiTest, AButtonThatIsNotInteractableTintsItsImage) {
    UiImage& b = Image("b", Box(300, 300, 200, 100));
    // Also an image added after the button.
    SceneObject& late = Element("late", Box(0, 0, 10, 10)).Object();
    // The button comes first here and has no image to tint yet. The frame run below gives it the
    // chance to find the one added afterwards.
    late.AddBehaviour<Button>().SetInteractable(false);
    late.AddBehaviour<UiImage>();
    Frame();
    // This element was created last, so its image is the last item. A white image takes on exactly
    // the colour it is multiplied by.
    EXPECT_EQ(Draw().items.back().color, Button::DEFAULT_DISABLED_COLOR);
    engine.DestroyAtOnce(late);
    auto& button = b.Object().AddBehaviour<Button>();
    EXPECT_EQ(button.TargetImage(), &b);
    button.SetInteractable(false);
    const Color disabled = Button::DEFAULT_DISABLED_COLOR;
    EXPECT_EQ(Draw().items[0].color, disabled);
    button.SetInteractable(true);
    EXPECT_EQ(Draw().items[0].color, (Color{1, 1, 1, 1}));
    // Colours multiply the image's own; a new target frees the old one.
    b.SetColor({1, 1, 1, 0.5f});
    button.SetNormalColor({0, 1, 0, 1});
    EXPECT_EQ(Draw().items[0].color, (Color{0, 1, 0, 0.5f}));
    UiImage& other = Image("other", Box(0, 0, 10, 10));
    button.SetTargetImage(&other);
    // The old target goes back to its own colour, half-transparent white, while the new white one
    // takes the button's green.
    EXPECT_EQ(Draw().items[0].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(Draw().items[1].color, (Color{0, 1, 0, 1}));
}

TEST_F(UiTest, AHeldButtonDrawsPressedUntilTheRelease) {
    UiImage& image = Image("button", Box(100, 100, 200, 100), nullptr, {0.5f, 1, 1, 1});
    // A caption in one corner: it shrinks toward the button's centre with it.
    Image("caption", Box(0, 0, 40, 20), &image.GetTransform());
    auto& button = image.Object().AddBehaviour<Button>();
    // A held button is drawn at half size about its centre, with its colour channels multiplied by
    // 0.8.
    button.SetPressedLook(0.5f, 0.8f);
    Frame();
    const DrawList released = Draw();
    ASSERT_EQ(released.items.size(), 2u);

    // The point lies on the button, to the right of the caption, which ends at x = 140.
    Frame({Down({150, 120})});
    EXPECT_TRUE(button.IsPressed());
    const DrawList pressed = Draw();
    ASSERT_EQ(pressed.items.size(), 2u);
    const DrawItem& back = pressed.items[0];
    EXPECT_NEAR(back.position.x, 200, 1e-3f);
    EXPECT_NEAR(back.position.y, 150, 1e-3f);
    EXPECT_NEAR(back.size.x, 100, 1e-3f);
    EXPECT_NEAR(back.size.y, 50, 1e-3f);
    // Red is 0.5 x 0.8 = 0.4 and green 1 x 0.8. Alpha is left alone, so a pressed button does not
    // turn transparent.
    EXPECT_NEAR(back.color.r, 0.4f, 1e-5f);
    EXPECT_NEAR(back.color.g, 0.8f, 1e-5f);
    EXPECT_NEAR(back.color.a, 1.0f, 1e-5f);
    // The caption's centre (120, 110) halves its way to (200, 150).
    EXPECT_NEAR(pressed.items[1].position.x, 160, 1e-3f);
    EXPECT_NEAR(pressed.items[1].position.y, 130, 1e-3f);
    // The pointer still hits the whole rectangle.
    EXPECT_EQ(HitNames({290, 190}).front(), "button");

    Frame({Up({150, 120})});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(Draw().items[0].position, released.items[0].position);
    EXPECT_EQ(Draw().items[0].color, released.items[0].color);

    // A press that cannot click shows nothing.
    button.SetInteractable(false);
    Frame({Down({150, 120})});
    EXPECT_EQ(Draw().items[0].size, released.items[0].size);
}

TEST_F(UiTest, RaycastFindsTargetsTopmostFirst) {
    Image("back", Full());
    Image("clear", Box(100, 100, 300, 300), nullptr, {1, 1, 1, 0});
    Image("ghost", Box(100, 100, 300, 300)).SetRaycastTarget(false);
    Image("hidden", Box(100, 100, 300, 300)).Object().SetActive(false);
    Image("off", Box(100, 100, 300, 300)).SetEnabled(false);
    UiImage& panel = Image("panel", Box(200, 200, 300, 300));
    Image("icon", Box(0, 0, 50, 50), &panel.GetTransform());
    auto& label = Element("label", Box(100, 100, 300, 300)).Object().AddBehaviour<UiText>();
    label.SetText("not a target unless told");
    // Scaled to zero width, it has no area to hit, although it is active, enabled and on top.
    Image("squashed", Box(100, 100, 300, 300)).GetTransform().SetLocalScale({0, 1, 1});

    // An image with zero alpha is not drawn, yet it still catches the pointer. The other absentees
    // are a switched-off target flag, an inactive object, a disabled image and a text, which is
    // not a target by default.
    EXPECT_EQ(HitNames({150, 150}), (std::vector<std::string>{"clear", "back"}));
    EXPECT_EQ(HitNames({220, 220}), (std::vector<std::string>{"icon", "panel", "clear", "back"}));
    // The panel reaches 500 on both axes, while the clear image ends at 400.
    EXPECT_EQ(HitNames({450, 450}), (std::vector<std::string>{"panel", "back"}));
    EXPECT_EQ(HitNames({1079, 10}), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(HitNames({-1, 10}).empty());

    label.SetRaycastTarget(true);
    EXPECT_EQ(HitNames({150, 150}), (std::vector<std::string>{"label", "clear", "back"}));
    // A group that lets clicks through takes its subtree out.
    panel.Object().AddBehaviour<AlphaGroup>().SetBlocksRaycasts(false);
    EXPECT_EQ(HitNames({220, 220}), (std::vector<std::string>{"label", "clear", "back"}));
    // A canvas switched off catches nothing.
    canvas->SetEnabled(false);
    EXPECT_TRUE(HitNames({150, 150}).empty());
}

TEST_F(UiTest, PointerOverUiAsksAboutThePrimaryPointer) {
    Image("clear", Box(0, 0, 100, 100), nullptr, {1, 1, 1, 0});
    Element("label", Box(500, 500, 100, 100)).Object().AddBehaviour<UiText>().SetText("x");
    EventSystem& events = *EventSystem::Current(engine);
    struct Row {
        Vector2 at;
        int fingerId;
        bool over;
    };
    // A complete tap comes first. Its touch has id 0, and that id is still reported once the
    // finger is up.
    Frame({Down({50, 50}), Up({50, 50})});
    EXPECT_EQ(engine.GetInput().FirstTouchFingerId(), 0);
    // Ids -1 and 0 both stand for the primary pointer, while 3 is no known finger and gives false
    // even over the image. A text that is not a ray cast target does not count as UI at (550,
    // 550).
    for (const Row row : {Row{{50, 50}, -1, true}, Row{{50, 50}, 0, true}, Row{{50, 50}, 3, false},
                          Row{{550, 550}, -1, false}, Row{{150, 50}, 0, false}}) {
        Frame({{0, InputScript::Event::Type::Move, row.at}});
        EXPECT_EQ(events.IsPointerOverUi(row.fingerId), row.over)
            << row.at.x << "," << row.at.y << " finger " << row.fingerId;
    }
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheSameElement) {
    const Vector2 onButton{150, 150};
    const Vector2 onLabel{110, 110};
    const Vector2 elsewhere{700, 700};
    struct Row {
        const char* name;
        std::vector<std::vector<InputScript::Event>> frames;
        bool interactable;
        int buttonClicks;
        int handlerClicks;
    };
    // Each inner list is one frame, and an empty one is a frame in which the pointer is simply
    // held. A button that is not interactable ignores the click, but the plain handler on the same
    // object still gets it.
    const Row rows[] = {
        {"tap", {{Down(onButton)}, {}, {Up(onButton)}}, true, 1, 1},
        {"quick tap in one frame", {{Down(onButton), Up(onButton)}}, true, 1, 1},
        {"through the label", {{Down(onLabel)}, {Up(onButton)}}, true, 1, 1},
        {"released elsewhere", {{Down(onButton)}, {Up(elsewhere)}}, true, 0, 0},
        {"pressed elsewhere", {{Down(elsewhere)}, {Up(onButton)}}, true, 0, 0},
        {"not interactable", {{Down(onButton)}, {Up(onButton)}}, false, 0, 1},
        {"two taps",
         {{Down(onButton), Up(onButton)}, {Down(onButton)}, {Up(onButton)}},
         true,
         2,
         2},
    };
    for (const Row& row : rows) {
        UiImage& image = Image(row.name, Box(100, 100, 200, 200));
        // A child without a receiver passes its clicks up.
        Image("label", Box(0, 0, 50, 50), &image.GetTransform());
        auto& button = image.Object().AddBehaviour<Button>();
        auto& handler = image.Object().AddBehaviour<PointerClickHandler>();
        // Fresh counters for each row. The subscriptions refer to them, so the image is destroyed
        // at the end of the round, before they go out of scope.
        int buttonClicks = 0;
        int handlerClicks = 0;
        button.Clicked().Subscribe([&] { ++buttonClicks; });
        handler.Clicked().Subscribe([&] { ++handlerClicks; });
        button.SetInteractable(row.interactable);
        for (const auto& events : row.frames) {
            Frame(events);
        }
        EXPECT_EQ(buttonClicks, row.buttonClicks) << row.name;
        EXPECT_EQ(handlerClicks, row.handlerClicks) << row.name;
        engine.DestroyAtOnce(image.Object());
    }
}

TEST_F(UiTest, TheTopmostElementTakesTheClick) {
    auto& below = Image("below", Box(0, 0, 400, 400)).Object().AddBehaviour<PointerClickHandler>();
    int belowClicks = 0;
    below.Clicked().Subscribe([&] { ++belowClicks; });
    // A transparent cover without a receiver, like a dimming overlay, swallows the click.
    UiImage& cover = Image("cover", Full(), nullptr, {0, 0, 0, 0});
    // The cover has zero alpha and no handler. Clicks pass up to parents only, never through to a
    // sibling underneath.
    Frame({Down({100, 100}), Up({100, 100})});
    EXPECT_EQ(belowClicks, 0);
    cover.SetRaycastTarget(false);
    Frame({Down({100, 100}), Up({100, 100})});
    EXPECT_EQ(belowClicks, 1);
    // The element is switched off between press and release: no click.
    Frame({Down({100, 100})});
    below.Object().SetActive(false);
    Frame();
    // The element is back on before the release, so the release does land on it. No click may
    // follow, because being switched off has ended the press.
    below.Object().SetActive(true);
    Frame({Up({100, 100})});
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(UiTest, OneEventSystemWorksAtATime) {
    EventSystem* first = EventSystem::Current(engine);
    ASSERT_NE(first, nullptr);
    EventSystem& second = engine.CreateObject("Second").AddBehaviour<EventSystem>();
    // The system that was there first stays in charge. The single click counted below shows that
    // the second one does not handle the same events again.
    EXPECT_EQ(EventSystem::Current(engine), first);
    auto& handler = Image("button", Full()).Object().AddBehaviour<PointerClickHandler>();
    int clicks = 0;
    handler.Clicked().Subscribe([&] { ++clicks; });
    Frame({Down({10, 10}), Up({10, 10})});
    EXPECT_EQ(clicks, 1);
    first->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(engine), &second);
    Frame({Down({10, 10}), Up({10, 10})});
    EXPECT_EQ(clicks, 2);
    engine.DestroyAtOnce(second.Object());
    // The first system still exists but is disabled, so none is left to work.
    EXPECT_EQ(EventSystem::Current(engine), nullptr);
}

TEST_F(UiTest, ScriptedTapClicksAButton) {
    auto& button = Image("button", Box(0, 0, 200, 200)).Object().AddBehaviour<Button>();
    int clicks = 0;
    button.Clicked().Subscribe([&] { ++clicks; });
    // The first pair is a tap on the button. The second is pressed at (900, 900), outside it, and
    // released over it, which must not count.
    std::istringstream script("0.1 down 100 100\n0.2 up 100 100\n0.3 down 900 900\n0.4 up 50 50\n");
    engine.GetInput().AddSource(std::make_unique<InputScript>(InputScript::Parse(script, "s")));
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, SliderFillsToItsValue) {
    RectTransform& bar = Element("bar", Box(100, 100, 400, 40));
    RectTransform& fill =
        Element("fill", {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, &bar.GetTransform());
    auto& slider = bar.Object().AddBehaviour<Slider>();
    std::vector<float> changes;
    slider.ValueChanged().Subscribe([&](float value) { changes.push_back(value); });
    // Setting the fill lays it out for the current value, 0, and raises no change event. The fill
    // keeps its left edge and gets a width of the value times the bar's 400, so 0.25 ends at 100 +
    // 100 = 200.
    slider.SetFillRect(&fill);
    ExpectCorners(fill.GetWorldCorners(), {100, 100}, {100, 140}, "empty");
    slider.SetNormalizedValue(0.25f);
    ExpectCorners(fill.GetWorldCorners(), {100, 100}, {200, 140}, "quarter");
    // Setting the value it already has raises no event.
    slider.SetNormalizedValue(0.25f);
    slider.SetNormalizedValue(1.5f);
    ExpectCorners(fill.GetWorldCorners(), {100, 100}, {500, 140}, "full");
    // A value that is not a number becomes 0. Values above 1 are cut to 1, so the list below holds
    // 1 and not 1.5.
    slider.SetNormalizedValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider.NormalizedValue(), 0.0f);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f}));
}

}  // namespace
}  // namespace slicefall
