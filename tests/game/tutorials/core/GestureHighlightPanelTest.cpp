/*
 * Drives a GestureHighlightPanel frame by frame and checks the hand it controls: its place on the
 * screen, its tilt and the IsPressed flag of its Animator. The fixture builds the camera, canvas,
 * panel and hand. A test then sets a target, direction or mode, calls Show and steps the engine,
 * comparing the result with exact frame numbers. A target set before Show is only stored, while
 * one set during showing moves the hand at once. RoutineCount tells whether an animation is
 * running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorials/core/GestureHighlightPanel.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;
constexpr float kPi = 3.14159265358979f;

// Difference of two angles in degrees, folded into 0..180.
float AngleGap(float a, float b) {
    // The gap is taken the short way round: 350 and 10 differ by 340, which folds to 20. Angles
    // such as 359.9999 and 0 therefore count as nearly equal.
    const float gap = std::fmod(std::fabs(a - b), 360.0f);
    return gap > 180.0f ? 360.0f - gap : gap;
}

// A main camera at the origin with half-height 5 on a 1080 x 1920 screen: one world unit is
// 192 pixels and the origin is the screen's centre (540, 960). The hint starts hidden.
class GestureHighlightPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Of(engine) = {1080, 1920};
        SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
        camera = &cameraObject.AddBehaviour<Camera>();
        camera->SetOrthographicSize(5.0f);

        SceneObject& canvasObject = engine.CreateObject("Canvas");
        canvasObject.AddBehaviour<Canvas>();
        canvasObject.AddBehaviour<RectTransform>();

        SceneObject& panelObject = engine.CreateObject("Hint", &canvasObject.GetTransform());
        // Switched off before the panel behaviour is added, so the hint stays hidden until a test
        // calls Show.
        panelObject.SetActive(false);
        panelObject.AddBehaviour<RectTransform>().FillParent();
        panel = &panelObject.AddBehaviour<GestureHighlightPanel>();

        SceneObject& handObject = engine.CreateObject("Hand", &panelObject.GetTransform());
        hand = &handObject.AddBehaviour<RectTransform>();
        hand->SetSizeDelta({120, 160});
        animator = &handObject.AddBehaviour<Animator>();
        panel->SetHand(hand);
        panel->SetHandAnimator(animator);
    }

    bool Pressed() const { return animator->GetBool("IsPressed"); }
    Vector2 HandAt() const { return hand->ScreenPosition(); }
    // Steps until the given frame has run (frame n ends at n / 60 s after the show).
    void RunTo(int frame) {
        // The frame number is absolute and counts only steps made here: RunTo(16) after RunTo(15)
        // steps once, and a number already reached does nothing.
        while (frames < frame) {
            engine.Step(kFrame);
            ++frames;
        }
    }
    void ExpectHandAt(Vector2 expected, const std::string& what) const {
        EXPECT_NEAR(HandAt().x, expected.x, 1e-2f) << what;
        EXPECT_NEAR(HandAt().y, expected.y, 1e-2f) << what;
    }

    Engine engine;
    Camera* camera = nullptr;
    GestureHighlightPanel* panel = nullptr;
    RectTransform* hand = nullptr;
    Animator* animator = nullptr;
    int frames = 0;
};

TEST_F(GestureHighlightPanelTest, TapPressesForHalfASecondAndRestsForThreeTenths) {
    // The target (1, 2) lies 192 pixels right of the centre and 384 above it, which gives the
    // expected (732, 1344).
    panel->SetTargetPosition({1.0f, 2.0f, 0.0f});
    panel->Show(false, nullptr);
    struct Row {
        int frame;
        bool pressed;
    };
    // Each pair of rows brackets a change. The press starts at frame 6 (0.1 s) and lasts 30
    // frames, to 35. The rest lasts 18 frames, 36 to 53. A cycle is thus 48 frames, so later
    // presses start at 54 and 102.
    const Row rows[] = {{0, false},  {5, false},  {6, true},   {35, true},  {36, false},
                        {53, false}, {54, true},  {83, true},  {84, false}, {101, false},
                        {102, true}, {131, true}, {132, false}};
    for (const Row row : rows) {
        RunTo(row.frame);
        EXPECT_EQ(Pressed(), row.pressed) << "at " << row.frame << "/60 s";
        ExpectHandAt({732, 1344}, "on the spot at frame " + std::to_string(row.frame));
    }
}

TEST_F(GestureHighlightPanelTest, SweepTiltsTheHandOnlyForMostlyVerticalDirections) {
    struct Row {
        float degrees;
        float handAngle;
    };
    // The bounds 45 and 135 are tilted too, but a cos/sin round trip cannot hit them exactly.
    const Row rows[] = {{0, 0},    {30, 0},  {44, 0},  {46, 20},  {60, 20}, {90, 20},
                        {134, 20}, {136, 0}, {180, 0}, {-90, 20}, {-30, 0}};
    panel->SetIsTap(false);
    panel->Show(false, nullptr);
    for (const Row row : rows) {
        const float radians = row.degrees * kPi / 180.0f;
        // No frame is stepped between this call and the check, so the tilt must change inside the
        // setter itself. It must also go back to 0 when a flatter direction follows a steep one.
        panel->SetGestureDirection({std::cos(radians), std::sin(radians), 0.0f});
        EXPECT_LT(AngleGap(panel->HandAngle(), row.handAngle), 1e-3f) << row.degrees << " deg";
    }
}

TEST_F(GestureHighlightPanelTest, HandAngleTurnsAboutZAndKeepsTheOtherAngles) {
    // Angles about x and y are set as well, so that a setter which rebuilt the rotation from z
    // alone would be caught.
    hand->GetTransform().SetLocalRotation(Quaternion::Euler(30, 40, 50));
    EXPECT_LT(AngleGap(panel->HandAngle(), 50.0f), 1e-3f);
    panel->SetHandAngle(20.0f);
    EXPECT_LT(AngleGap(panel->HandAngle(), 20.0f), 1e-3f);
    const Quaternion expected = Quaternion::Euler(30, 40, 20);
    // A quaternion and its negative describe the same rotation, so a dot product of either 1 or -1
    // counts as a match.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(hand->GetTransform().LocalRotation(), expected)), 1.0f,
                1e-5f);
}

TEST_F(GestureHighlightPanelTest, ConstantSpeedTwoSweepsInHalfASecondThenRestsAndRepeats) {
    // With the curve held at 2, the sweep is expected to cover its 384 pixels in 0.5 s.
    panel->SetMovementCurve(AnimationCurve::Constant(0.0f, 1.0f, 2.0f));
    panel->SetGestureDirection({1.0f, 0.0f, 0.0f});
    panel->SetIsTap(false);
    panel->Show(false, nullptr);
    const Vector2 start{540, 960};
    const Vector2 end{540 + 2 * 192, 960};
    EXPECT_FALSE(Pressed());
    ExpectHandAt(start, "shown");

    struct Sample {
        bool pressed;
        float x;
    };
    std::vector<Sample> samples;  // one per frame, frame 1 first
    for (int i = 0; i < 90; ++i) {
        engine.Step(kFrame);
        samples.push_back({Pressed(), HandAt().x});
    }
    // Takes a zero-based index to search from but returns a frame number counted from 1, or -1 if
    // no sample matches. Passing a found frame minus 1 therefore resumes the search at that same
    // frame, and chaining the calls finds the events in order.
    const auto frameOf = [&](int from, auto holds) {
        for (int i = from; i < static_cast<int>(samples.size()); ++i) {
            if (holds(samples[i])) {
                return i + 1;
            }
        }
        return -1;
    };
    const int press = frameOf(0, [](const Sample& s) { return s.pressed; });
    const int arrive = frameOf(0, [&](const Sample& s) { return std::fabs(s.x - end.x) < 1e-2f; });
    const int release = frameOf(arrive - 1, [](const Sample& s) { return !s.pressed; });
    // After the release the hand rests at the end, so the first sample left of it marks the jump
    // back to the start.
    const int back = frameOf(release - 1, [&](const Sample& s) { return s.x < end.x - 1e-2f; });
    const int again = frameOf(back - 1, [](const Sample& s) { return s.pressed; });

    // The expected timeline is press at frame 12, arrival at 41, release at 47, jump back at 59
    // and the next press at 71, well inside the 90 recorded frames.
    EXPECT_EQ(press, 12);  // 0.2 s at the start
    // The press frame's own time already moves the hand: 30 frames of 1/60 s make the sweep.
    EXPECT_NEAR((arrive - press + 1) * kFrame, 0.5f, 1e-4f);
    // This is frame 26. Counting the press frame, the hand has moved for 15 of its 30 frames and
    // stands at x = 732.
    EXPECT_NEAR(samples[press + 14 - 1].x, (start.x + end.x) / 2, 1e-2f) << "halfway";
    EXPECT_NEAR((release - arrive) * kFrame, 0.1f, 1e-4f) << "pressed at the end";
    EXPECT_NEAR((back - release) * kFrame, 0.2f, 1e-4f) << "released at the end";
    EXPECT_NEAR(samples[back - 1].x, start.x, 1e-2f) << "jumps back to the start";
    EXPECT_NEAR((again - back) * kFrame, 0.2f, 1e-4f) << "presses again";
}

TEST_F(GestureHighlightPanelTest, NewTargetWhileShowingRestartsTheTapReleasedAtTheNewSpot) {
    panel->Show(false, nullptr);
    RunTo(10);
    ASSERT_TRUE(Pressed());
    ExpectHandAt({540, 960}, "first spot");

    panel->SetTargetPosition({-1.0f, 1.0f, 0.0f});
    // Checked before another step: the setter itself must release the hand and place it. The new
    // target is one unit left and one up, so 540 - 192 = 348 and 960 + 192 = 1152.
    EXPECT_FALSE(Pressed());
    ExpectHandAt({348, 1152}, "new spot at once");
    RunTo(15);
    EXPECT_FALSE(Pressed());
    RunTo(16);
    EXPECT_TRUE(Pressed()) << "0.1 s after the restart";
    // Restarted at frame 10, the tap presses from frame 16 to 45, so the hand is still down at 40.
    RunTo(40);
    EXPECT_TRUE(Pressed()) << "the old schedule released at frame 36";
    // The restart must replace the running routine; a second one beside it would also drive the
    // hand.
    EXPECT_EQ(panel->RoutineCount(), 1u);
}

TEST_F(GestureHighlightPanelTest, HiddenItOnlyStoresAndHidingStopsTheAnimation) {
    panel->SetTargetPosition({1.0f, 2.0f, 0.0f});
    panel->SetIsTap(false);
    RunTo(30);
    EXPECT_EQ(panel->RoutineCount(), 0u);
    ExpectHandAt({540, 960}, "hidden: not placed");

    panel->SetIsTap(true);
    panel->Show(false, nullptr);
    ExpectHandAt({732, 1344}, "shown: placed from the stored point");
    // Shown at frame 30, the tap presses from 36 to 65, so hiding at 40 interrupts a press.
    RunTo(40);
    ASSERT_TRUE(Pressed());
    panel->Hide(false, nullptr);
    EXPECT_EQ(panel->RoutineCount(), 0u);
    // Had the animation gone on, the hand would be up from frame 66 to 83. Still being pressed at
    // 80 shows that it stopped.
    RunTo(80);
    EXPECT_TRUE(Pressed()) << "nothing runs while hidden";
}

TEST_F(GestureHighlightPanelTest, WithoutACameraTheAnimationFailsLoudlyAndTheHandStays) {
    engine.DestroyAtOnce(camera->Object());
    ASSERT_EQ(Camera::Main(engine), nullptr);
    // A spot that is neither the centre nor the target, so any attempt to place the hand would
    // show.
    hand->SetScreenPosition({100, 100});
    panel->SetTargetPosition({1.0f, 2.0f, 0.0f});
    panel->Show(false, nullptr);
    EXPECT_TRUE(engine.GetLog().Contains("no main camera"));
    ExpectHandAt({100, 100}, "not moved");
    EXPECT_EQ(panel->RoutineCount(), 0u);
    // A working tap would have pressed at frame 6, so frame 20 is late enough to show that none is
    // running.
    RunTo(20);
    EXPECT_FALSE(Pressed());
}

}  // namespace
}  // namespace slicefall
