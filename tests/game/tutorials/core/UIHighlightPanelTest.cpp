/*
 * Exercises an overlay that darkens a screen around one target rectangle with four outer fills,
 * one more fill behind the target and an optional arrow. SetUp builds a canvas of 1080 by 1920
 * with two buttons and leaves the overlay inactive. Each test then drives it through SetTarget,
 * Show, Hide and the other setters. Results are read back as world corners, sibling order,
 * colours, active flags and the names of clicked buttons. Layout happens only at certain calls, so
 * the order of SetTarget, Show, UpdateFill and Step matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/tutorials/core/UIHighlightPanel.h"
#include "support/Frame.h"
#include "support/PointerScript.h"

namespace slicefall {
namespace {

using testing::kFrame;
// The template paints fills with this. The channels differ from each other, and alpha 1 matches
// none of the opacities tried in the opacity test, so a fill that kept its template alpha would
// show.
constexpr Color kFillColor{0.1f, 0.2f, 0.3f, 1.0f};

// Two opposite corners, not a position and a size: {{0, 200}, {100, 260}} is 100 wide and 60 high.
struct Box {
    Vector2 min;
    Vector2 max;
};

// Takes corner 0 as the minimum and corner 2, diagonally opposite, as the maximum. That holds only
// for rectangles that are neither rotated nor mirrored, as here.
Box WorldBox(const RectTransform& rect) {
    const std::array<Vector3, 4> corners = rect.GetWorldCorners();
    return {corners[0].XY(), corners[2].XY()};
}

// The four checks are not fatal, so one failure still reports every edge that is off, each
// labelled with the case in what.
void ExpectBox(const RectTransform& rect, Box expected, const std::string& what) {
    const Box box = WorldBox(rect);
    EXPECT_NEAR(box.min.x, expected.min.x, 1e-3f) << what;
    EXPECT_NEAR(box.min.y, expected.min.y, 1e-3f) << what;
    EXPECT_NEAR(box.max.x, expected.max.x, 1e-3f) << what;
    EXPECT_NEAR(box.max.y, expected.max.y, 1e-3f) << what;
}

// Names come in sibling order, which is what the tests compare to see where a fill was inserted.
std::vector<std::string> ChildNames(const Transform& parent) {
    std::vector<std::string> names;
    for (const Transform* child : parent.Children()) {
        names.push_back(child->Object().Name());
    }
    return names;
}

// A canvas with a screen behind the overlay: a button off to the side, and the target (also a
// button) between two siblings. The overlay starts hidden, as in the scene.
class UIHighlightPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // At this size one canvas unit is one pixel, so the numbers below can be read as screen
        // positions.
        Screen::Of(engine) = {1080, 1920};
        engine.CreateObject("EventSystem").AddBehaviour<EventSystem>();
        pointer = &testing::PointerScript::AttachTo(engine);

        SceneObject& canvasObject = engine.CreateObject("Canvas");
        canvasObject.AddBehaviour<Canvas>();
        canvasObject.AddBehaviour<RectTransform>();
        Transform& canvas = canvasObject.GetTransform();

        screen = &Rect("Screen", canvas, {0, 0}, {0, 0});
        screen->FillParent();
        Transform& row = screen->GetTransform();
        // Spans (600, 1000) to (800, 1100), clear of the target; a tap at (700, 1050) lands in its
        // centre.
        behind = &AddButton(Rect("Behind", row, {600, 1000}, {200, 100}));
        Rect("Before", row, {0, 500}, {100, 100});
        // Spans (100, 200) to (300, 260). The expected fill edges in the tests come from these
        // four numbers, so moving or resizing the target means working them out again.
        target = &Rect("Target", row, {100, 200}, {200, 60});
        targetButton = &AddButton(*target);
        Rect("After", row, {0, 700}, {100, 100});

        SceneObject& overlayObject = engine.CreateObject("Overlay", &canvas);
        // Switched off before the panel is added, so each test decides when the overlay first
        // shows.
        overlayObject.SetActive(false);
        overlayObject.AddBehaviour<RectTransform>().FillParent();
        overlay = &overlayObject.AddBehaviour<UIHighlightPanel>();
        // Every fill is built by this function, and the name "Fill" is what ChildNames reports for
        // the one placed among the target's siblings.
        overlay->SetFillPanelTemplate({"Fill", [](SceneObject& root) {
                                           root.AddBehaviour<RectTransform>();
                                           root.AddBehaviour<UiImage>().SetColor(kFillColor);
                                       }});
        arrow = &Rect("Arrow", overlayObject.GetTransform(), {0, 0}, {50, 50});
        overlay->SetArrowEffect(arrow);
    }

    // A box by its lower-left corner and size.
    RectTransform& Rect(const std::string& name, Transform& parent, Vector2 at, Vector2 size) {
        // With both anchors and the pivot at the lower-left corner, the anchored position is the
        // box's own lower-left corner and the size delta is its plain size. At {100, 200} with
        // size {200, 60} the upper-right corner is (300, 260).
        auto& rect = engine.CreateObject(name, &parent).AddBehaviour<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return rect;
    }
    // Each click appends the object's name to clicked, so a test can tell which button got a tap,
    // or that none did. The handler keeps a reference to rect, which sits on the same object as
    // the button.
    Button& AddButton(RectTransform& rect) {
        rect.Object().AddBehaviour<UiImage>();
        auto& button = rect.Object().AddBehaviour<Button>();
        button.Clicked().Subscribe([this, &rect] { clicked.push_back(rect.Object().Name()); });
        return button;
    }
    // Index 0 is top, 1 right, 2 bottom and 3 left. A missing fill makes at() throw instead of
    // reading past the end.
    RectTransform& FillRect(std::size_t i) const {
        return *overlay->OutSideFills().at(i)->GetRectTransform();
    }
    // The target is set first, so the layout done by Show already has it.
    void ShowOn(RectTransform* on) {
        overlay->SetTarget(on);
        overlay->Show(false, nullptr);
    }
    // The tap is only scripted by QuickTap; the frame after it lets the event system deliver it,
    // so clicked can be read on return.
    void Tap(Vector2 at) {
        pointer->QuickTap(at);
        engine.Step(kFrame);
    }

    // The pointers below refer to objects living in this engine and are null until SetUp has run.
    Engine engine;
    testing::PointerScript* pointer = nullptr;
    RectTransform* screen = nullptr;
    RectTransform* target = nullptr;
    Button* targetButton = nullptr;
    Button* behind = nullptr;
    UIHighlightPanel* overlay = nullptr;
    RectTransform* arrow = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(UIHighlightPanelTest, FourFillsCoverTheOverlayExceptTheTargetOnAnyScreenScale) {
    ShowOn(target);
    ASSERT_EQ(overlay->OutSideFills().size(), 4u);
    // Top takes the full width above y 260, right everything below that from x 300 on, bottom the
    // strip under y 200 up to x 300, and left the gap of 100 by 60 that remains. They meet edge to
    // edge without overlapping, so no part is dimmed twice.
    const Box expected[] = {{{0, 260}, {1080, 1920}},
                            {{300, 0}, {1080, 260}},
                            {{0, 0}, {300, 200}},
                            {{0, 200}, {100, 260}}};
    const char* names[] = {"top", "right", "bottom", "left"};
    // World units are pixels; on a half-size screen the same layout is half as large.
    for (const float scale : {1.0f, 0.5f}) {
        // At 0.5 the screen is 540 by 960 and the target's hole runs from (50, 100) to (150, 130).
        Screen::Of(engine) = {static_cast<int>(1080 * scale), static_cast<int>(1920 * scale)};
        engine.Step(kFrame);
        overlay->UpdateFill();
        for (std::size_t i = 0; i < 4; ++i) {
            ExpectBox(FillRect(i), {expected[i].min * scale, expected[i].max * scale},
                      std::string(names[i]) + " at scale " + std::to_string(scale));
        }
        // Sample points off every edge: one fill each outside the target, none inside.
        int wrong = 0;
        // Samples sit at 5, 15, 25 and so on while every edge is a multiple of 10, so no point
        // falls on a border. That gives 108 by 192 points for each scale.
        for (float x = 5; x < 1080; x += 10) {
            for (float y = 5; y < 1920; y += 10) {
                const Vector2 point{x * scale, y * scale};
                int covering = 0;
                for (std::size_t i = 0; i < 4; ++i) {
                    covering += RectTransform::CornersContain(FillRect(i).GetWorldCorners(), point);
                }
                const bool inTarget = x > 100 && x < 300 && y > 200 && y < 260;
                // Mismatches are counted and checked once, so a broken layout gives one failure
                // instead of thousands.
                wrong += covering != (inTarget ? 0 : 1);
            }
        }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

TEST_F(UIHighlightPanelTest, NoLiveTargetDimsEvenlyWithoutArrowOrTargetFill) {
    overlay->SetShowArrow(true);
    ShowOn(nullptr);
    ExpectBox(FillRect(0), {{0, 0}, {1080, 1920}}, "no target: top");
    // Area is checked, not position: a fill counts as collapsed when either its width or its
    // height is zero.
    for (std::size_t i = 1; i < 4; ++i) {
        const Box box = WorldBox(FillRect(i));
        EXPECT_NEAR((box.max.x - box.min.x) * (box.max.y - box.min.y), 0.0f, 1e-3f) << i;
    }
    EXPECT_FALSE(arrow->Object().ActiveSelf());
    EXPECT_EQ(overlay->TargetFill(), nullptr);

    // A target that is destroyed later counts as none: its fill and the arrow go off.
    overlay->SetTarget(target);
    ASSERT_NE(overlay->TargetFill(), nullptr);
    // Held separately, because the test still has to look at this fill after its target is gone.
    const Ref<UiImage> targetFill(overlay->TargetFill());
    ASSERT_TRUE(arrow->Object().ActiveSelf());
    // No frame runs between this and UpdateFill, so the layout itself has to treat the destroyed
    // target as none.
    engine.Destroy(target->Object());
    overlay->UpdateFill();
    ExpectBox(FillRect(0), {{0, 0}, {1080, 1920}}, "destroyed target: top");
    EXPECT_FALSE(targetFill->Object().ActiveSelf());
    EXPECT_FALSE(arrow->Object().ActiveSelf());
}

TEST_F(UIHighlightPanelTest, OpacityIsTheAlphaOfEveryFillAndKeepsTheirColour) {
    // Set before the first Show, so the first round below also covers an opacity chosen before the
    // overlay was up.
    overlay->SetOpacity(0.1f);
    ShowOn(target);
    std::vector<UiImage*> fills;
    for (const Ref<UiImage>& fill : overlay->OutSideFills()) {
        fills.push_back(fill.Get());
    }
    // The fifth fill lies outside OutSideFills and has to follow the opacity as well.
    fills.push_back(overlay->TargetFill());
    for (const float opacity : {0.1f, 0.6f, 0.0f}) {
        overlay->SetOpacity(opacity);
        for (std::size_t i = 0; i < fills.size(); ++i) {
            ASSERT_NE(fills[i], nullptr) << i;
            const Color expected{kFillColor.r, kFillColor.g, kFillColor.b, opacity};
            EXPECT_EQ(fills[i]->GetColor(), expected) << "fill " << i << " opacity " << opacity;
        }
    }
}

TEST_F(UIHighlightPanelTest, TransparentFillsStillCatchTapsWhileTheHoleLetsThemThrough) {
    struct Case {
        const char* what;
        bool overlayUp;
        Vector2 tap;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"no overlay: the button behind", false, {700, 1050}, {"Behind"}},
        {"overlay: the button behind", true, {700, 1050}, {}},
        {"overlay: the target in the hole", true, {200, 230}, {"Target"}},
    };
    // Fully transparent, so whatever stops a tap here is the fill's presence and not its
    // visibility.
    overlay->SetOpacity(0.0f);
    for (const Case& c : cases) {
        // The cases build on each other: the first runs hidden, the second shows the overlay and
        // the third keeps it up. Their order matters.
        if (c.overlayUp != overlay->Showing()) {
            c.overlayUp ? ShowOn(target) : overlay->Hide(false, nullptr);
        }
        clicked.clear();
        Tap(c.tap);
        EXPECT_EQ(clicked, c.clicked) << c.what;
    }
}

TEST_F(UIHighlightPanelTest, TheTargetFillSitsRightBehindTheTargetUntilFillIsOff) {
    ShowOn(target);
    UiImage* fill = overlay->TargetFill();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(ChildNames(screen->GetTransform()),
              (std::vector<std::string>{"Behind", "Before", "Fill", "Target", "After"}));
    ExpectBox(*fill->GetRectTransform(), {{100, 200}, {300, 260}}, "target fill");
    EXPECT_EQ(fill->GetColor().a, UIHighlightPanel::DEFAULT_OPACITY);

    // A second layout finds it already in front of the target and leaves the order alone.
    overlay->SetTarget(target);
    EXPECT_EQ(ChildNames(screen->GetTransform()),
              (std::vector<std::string>{"Behind", "Before", "Fill", "Target", "After"}));

    // Turning the fill off only deactivates its object; turning it on again must bring back the
    // same one, as the pointer comparison below checks.
    overlay->SetFill(false);
    EXPECT_FALSE(fill->Object().ActiveSelf());
    overlay->SetFill(true);
    EXPECT_EQ(overlay->TargetFill(), fill);
    EXPECT_TRUE(fill->Object().ActiveSelf());
}

TEST_F(UIHighlightPanelTest, HideDestroysTheTargetFillAndShowMakesANewOneBehindTheTarget) {
    ShowOn(target);
    const Ref<UiImage> first(overlay->TargetFill());
    ASSERT_TRUE(first);
    overlay->Hide(false, nullptr);
    // The destroyed fill goes during this frame; after it the Ref reads as empty and the name is
    // gone from the siblings.
    engine.Step(kFrame);
    EXPECT_FALSE(first);
    EXPECT_EQ(ChildNames(screen->GetTransform()),
              (std::vector<std::string>{"Behind", "Before", "Target", "After"}));

    overlay->Show(false, nullptr);
    UiImage* second = overlay->TargetFill();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ChildNames(screen->GetTransform()),
              (std::vector<std::string>{"Behind", "Before", "Fill", "Target", "After"}));
    ExpectBox(*second->GetRectTransform(), {{100, 200}, {300, 260}}, "new target fill");

    // Hidden and shown again within one frame: the doomed fill is not the one kept.
    overlay->Hide(false, nullptr);
    overlay->Show(false, nullptr);
    // Lets the pending destruction of the old fill take place, so that the fill checked next is
    // one that outlived it.
    engine.Step(kFrame);
    ASSERT_NE(overlay->TargetFill(), nullptr);
    EXPECT_TRUE(overlay->TargetFill()->Object().ActiveInHierarchy());
}

TEST_F(UIHighlightPanelTest, TheArrowIsDrawnLastAtTheTarget) {
    ShowOn(target);
    EXPECT_FALSE(arrow->Object().ActiveSelf());
    overlay->SetShowArrow(true);
    EXPECT_TRUE(arrow->Object().ActiveSelf());
    const Transform& parent = *arrow->GetTransform().Parent();
    // Later siblings are drawn over earlier ones, so being the last child puts the arrow on top of
    // the fills.
    EXPECT_EQ(&parent.GetChild(parent.ChildCount() - 1), &arrow->GetTransform());
    // (100, 200) is the target's lower-left corner, where its pivot lies, and not its centre.
    EXPECT_NEAR(arrow->ScreenPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(arrow->ScreenPosition().y, 200.0f, 1e-3f);
    overlay->SetShowArrow(false);
    EXPECT_FALSE(arrow->Object().ActiveSelf());
}

TEST_F(UIHighlightPanelTest, TheHoleFollowsOnlyTheChangesThatLayOut) {
    RectTransform& other = Rect("Other", screen->GetTransform(), {500, 800}, {100, 100});
    const Box targetTop{{0, 260}, {1080, 1920}};
    // The other box spans (500, 800) to (600, 900), so its top fill starts at 900 where the
    // target's starts at 260. One edge is enough to tell whose hole is laid out.
    const Box otherTop{{0, 900}, {1080, 1920}};

    ShowOn(target);
    overlay->Hide(false, nullptr);
    overlay->SetTarget(&other);
    ExpectBox(FillRect(0), targetTop, "hidden: no layout yet");
    overlay->Show(false, nullptr);
    ExpectBox(FillRect(0), otherTop, "shown: laid out first");

    overlay->SetTarget(target);
    ExpectBox(FillRect(0), targetTop, "showing: laid out at once");

    // A target that moves keeps its old hole unless the overlay lays out every frame.
    target->SetAnchoredPosition({100, 400});
    engine.Step(kFrame);
    ExpectBox(FillRect(0), targetTop, "moved, not followed");
    overlay->SetUpdateContinues(true);
    engine.Step(kFrame);
    // The target now starts at y 400 and is 60 high, so the top fill begins at 460.
    ExpectBox(FillRect(0), {{0, 460}, {1080, 1920}}, "moved, followed");
}

}  // namespace
}  // namespace slicefall
