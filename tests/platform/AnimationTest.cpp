#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/AlphaGroup.h"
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
    EXPECT_TRUE(AlphaGroup::HierarchyBlocksRaycasts(leaf));
}

}  // namespace
}  // namespace slicefall
