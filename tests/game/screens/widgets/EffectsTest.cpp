/*
 * Checks two looping effects by stepping the engine at 60 frames a second and reading the
 * transform: a pulse between two scales and a steady rotation. Both move by speed times elapsed
 * time, so the expected values follow from the number of frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Engine.h"
#include "game/screens/widgets/RotateAnim.h"
#include "game/screens/widgets/ScaleAnimation.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

TEST(ScaleAnimationTest, GrowsToTheMaximumFirstThenShrinksBack) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Pulse");
    auto& pulse = object.AddBehaviour<ScaleAnimation>();
    pulse.SetSpeed(0.6f);  // 0.1 in 1/6 s
    std::vector<float> scales;
    for (int i = 0; i < 40; ++i) {
        engine.Step(kFrame);
        scales.push_back(object.GetTransform().LocalScale().x);
    }
    // Up by 0.01 a frame to 1.1 (frame 10), then down to 1 (frame 20), then up again.
    EXPECT_NEAR(scales[4], 1.05f, 1e-4f);
    EXPECT_NEAR(scales[9], 1.1f, 1e-5f);
    EXPECT_NEAR(scales[14], 1.05f, 1e-4f);
    EXPECT_NEAR(scales[19], 1.0f, 1e-5f);
    EXPECT_NEAR(scales[24], 1.05f, 1e-4f);
    // The turning points must not be overshot by more than rounding, at either end.
    for (const float scale : scales) {
        EXPECT_GE(scale, 1.0f - 1e-5f);
        EXPECT_LE(scale, 1.1f + 1e-5f);
    }
    EXPECT_EQ(object.GetTransform().LocalScale().y, object.GetTransform().LocalScale().x);
}

TEST(RotateAnimTest, TurnsAtItsSpeedInGameTime) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Spinner");
    object.AddBehaviour<RotateAnim>().SetSpeed(90.0f);
    // At double time, 30 frames are one second of game time, and 90 degrees a second gives 90.
    // Ignoring the time scale would leave it at 45.
    engine.GetTime().SetTimeScale(2.0f);
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_NEAR(object.GetTransform().Rotation().ZDegrees(), 90.0f, 1e-2f);
}

}  // namespace
}  // namespace slicefall
