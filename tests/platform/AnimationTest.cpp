/*
 * Checks alpha groups on scene objects and the keyframe curves. The group tests build small scenes
 * in a local Engine and read back the alpha product and raycast flag as groups are changed or
 * disabled. The curve tests evaluate a table of key sets against worked values, then check key
 * order and the exceptions for bad input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/AlphaGroup.h"
#include "platform/AnimationCurve.h"
#include "platform/Engine.h"

namespace slicefall {
namespace {

TEST(AlphaGroupTest, AlphaIsKeptWithinZeroAndOne) {
    Engine engine;
    AlphaGroup& group = engine.CreateObject("Panel").AddBehaviour<AlphaGroup>();
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(group.BlocksRaycasts());
    struct Row {
        float set;
        float read;
    };
    // The rows run in turn on one group, and the last one shows that it still takes a normal value
    // after NaN, which reads as 0.
    for (const Row row : {Row{0.25f, 0.25f}, Row{-0.5f, 0.0f}, Row{1.5f, 1.0f},
                          Row{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Row{1.0f, 1.0f}}) {
        group.SetAlpha(row.set);
        EXPECT_FLOAT_EQ(group.Alpha(), row.read) << row.set;
    }
}

TEST(AlphaGroupTest, HierarchyMultipliesEnabledGroupsUpToTheRoot) {
    Engine engine;
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& middle = engine.CreateObject("Middle", &root.GetTransform());
    SceneObject& leaf = engine.CreateObject("Leaf", &middle.GetTransform());
    EXPECT_FLOAT_EQ(AlphaGroup::HierarchyAlpha(leaf), 1.0f);

    AlphaGroup& rootGroup = root.AddBehaviour<AlphaGroup>();
    rootGroup.SetAlpha(0.5f);
    AlphaGroup& middleGroup = middle.AddBehaviour<AlphaGroup>();
    middleGroup.SetAlpha(0.4f);
    // The leaf has no group of its own, so it gets 0.5 * 0.4 = 0.2 from its ancestors; an object's
    // own group counts too, but not those below it.
    EXPECT_FLOAT_EQ(AlphaGroup::HierarchyAlpha(leaf), 0.2f);
    EXPECT_FLOAT_EQ(AlphaGroup::HierarchyAlpha(middle), 0.2f);
    EXPECT_FLOAT_EQ(AlphaGroup::HierarchyAlpha(root), 0.5f);

    // A disabled group has no say.
    middleGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(AlphaGroup::HierarchyAlpha(leaf), 0.5f);

    EXPECT_TRUE(AlphaGroup::HierarchyBlocksRaycasts(leaf));
    rootGroup.SetBlocksRaycasts(false);
    EXPECT_FALSE(AlphaGroup::HierarchyBlocksRaycasts(leaf));
    rootGroup.SetEnabled(false);
    // The middle group is still disabled, so no enabled group is left and the answer falls back to
    // true.
    EXPECT_TRUE(AlphaGroup::HierarchyBlocksRaycasts(leaf));
}

TEST(AnimationCurveTest, EvaluatesBetweenKeysAndHoldsOutside) {
    // Infinite slopes facing each other across a segment make a step: the earlier value holds
    // until the next key's time.
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        AnimationCurve curve;
        float time;
        float value;
    };
    // A key is written as time, value, arriving slope and leaving slope, with omitted slopes flat.
    // The scaled ease at 2.5 is a quarter of the way from 2 to 4, so it gives 10 + 10 * 0.15625 =
    // 11.5625.
    const std::vector<Row> rows = {
        {"linear start", AnimationCurve::Linear(0, 0, 2, 10), 0.0f, 0.0f},
        {"linear quarter", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        {"linear end", AnimationCurve::Linear(0, 0, 2, 10), 2.0f, 10.0f},
        {"linear before", AnimationCurve::Linear(0, 0, 2, 10), -1.0f, 0.0f},
        {"linear after", AnimationCurve::Linear(0, 0, 2, 10), 5.0f, 10.0f},
        {"linear falling, offset", AnimationCurve::Linear(1, 2, 3, -2), 2.0f, 0.0f},
        // Smoothstep 3s^2 - 2s^3.
        {"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease half", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease three quarters", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.75f, 0.84375f},
        {"ease scaled", AnimationCurve::EaseInOut(2, 10, 4, 20), 2.5f, 11.5625f},
        {"ease after", AnimationCurve::EaseInOut(0, 0, 1, 1), 1.5f, 1.0f},
        {"constant inside", AnimationCurve::Constant(0, 1, 3), 0.4f, 3.0f},
        {"constant outside", AnimationCurve::Constant(0, 1, 3), -4.0f, 3.0f},
        {"single key before", AnimationCurve{{2, 7}}, 0.0f, 7.0f},
        {"single key after", AnimationCurve{{2, 7}}, 9.0f, 7.0f},
        {"empty", AnimationCurve{}, 1.0f, 0.0f},
        // h10(1/2) = 1/8 of the leaving slope times the span.
        {"leaving slope", AnimationCurve{{0, 0, 0, 2}, {1, 0}}, 0.5f, 0.25f},
        {"keys given out of order", AnimationCurve{{1, 1}, {0, 0}}, 0.25f, 0.15625f},
        // Slopes along the line through the second and third keys reproduce it.
        {"middle segment", AnimationCurve{{0, 0, 0, 1}, {1, 1, 2, 2}, {3, 5, 2, 2}}, 2.0f, 3.0f},
        {"step holds", AnimationCurve{{0, 4, 0, inf}, {1, 8, inf, 0}}, 0.9f, 4.0f},
        {"step arrives", AnimationCurve{{0, 4, 0, inf}, {1, 8, inf, 0}}, 1.0f, 8.0f},
        {"NaN time reads first key", AnimationCurve::Linear(0, 1, 1, 2),
         std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(row.curve.Evaluate(row.time), row.value, 1e-5f) << row.what;
    }
}

TEST(AnimationCurveTest, KeysStaySortedAndBadInputIsRefused) {
    AnimationCurve curve;
    // The result is the index where the key lands after sorting, so time 0 goes in before time 2
    // and also gets index 0.
    EXPECT_EQ(curve.AddKey({2, 20}), 0u);
    EXPECT_EQ(curve.AddKey({0, 0}), 0u);
    EXPECT_EQ(curve.AddKey({1, 10}), 1u);
    EXPECT_EQ(curve.AddKey({1, 11}), 1u);  // replaces, does not duplicate
    ASSERT_EQ(curve.KeyCount(), 3u);
    EXPECT_FLOAT_EQ(curve.Keys()[1].value, 11.0f);
    EXPECT_FLOAT_EQ(curve.EndTime(), 2.0f);
    // Leaves the flat keys (0, 0) and (2, 20), whose midpoint is 10.
    curve.RemoveKey(1);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_THROW(curve.RemoveKey(5), std::out_of_range);
    // A NaN time has no place in the sorted order.
    EXPECT_THROW(curve.AddKey({std::numeric_limits<float>::quiet_NaN(), 1}), std::invalid_argument);
    // Linear and ease curves need an end after their start; a constant also accepts an equal end,
    // as its value does not depend on the span.
    EXPECT_THROW(AnimationCurve::Linear(1, 0, 1, 5), std::invalid_argument);
    EXPECT_THROW(AnimationCurve::EaseInOut(2, 0, 1, 5), std::invalid_argument);
    EXPECT_THROW(AnimationCurve::Constant(2, 1, 5), std::invalid_argument);
    EXPECT_NO_THROW(AnimationCurve::Constant(1, 1, 5));
}

}  // namespace
}  // namespace slicefall
