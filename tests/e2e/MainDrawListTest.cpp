#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/data/DataFile.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "game/playfield/Cutter.h"
#include "game/playfield/CutterHandle.h"
#include "game/playfield/CuttersSystem.h"
#include "game/playfield/Fruit.h"
#include "game/progression/PrefManager.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

bool Draws(const DrawList& list, const SceneObject& object) {
    return std::any_of(list.items.begin(), list.items.end(),
                       [&](const DrawItem& item) { return item.object == &object; });
}

TEST(MainDrawList, EveryFruitBladeAndTrackIsDrawnInOrderUnderTheMoneyCounter) {
    Engine engine(3);
    PrefManager::SetInt("Money", 1234);
    PrefManager::SetInt("ActiveCutterCount", 3);
    TutorialManager::SetHasBasicTutorialCompleted(true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(true);
    MainSceneBuilder::Build(
        engine, DataFile::Load(std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json").Root());
    // Play a while, then on to a frame with fruit in the air.
    for (int i = 0; i < 5 * 60 || (engine.FindAll<Fruit>().size() < 2 && i < 60 * 60); ++i) {
        engine.Step(kFrame);
    }
    DrawList list;
    Renderer::BuildDrawList(engine, list);

    const auto fruit = engine.FindAll<Fruit>();
    ASSERT_FALSE(fruit.empty());
    for (const Fruit* one : fruit) {
        EXPECT_TRUE(Draws(list, one->Object())) << one->Object().Name();
    }
    const auto cutters = CuttersSystem::Instance()->ActiveCutters();
    ASSERT_EQ(cutters.size(), 3u);
    for (const Cutter* cutter : cutters) {
        EXPECT_TRUE(Draws(list, cutter->Handle()->Object())) << cutter->Index();
        const Transform& root = cutter->GetTransform();
        const auto track =
            std::find_if(root.Children().begin(), root.Children().end(),
                         [](const Transform* t) { return t->Object().Name() == "Track"; });
        ASSERT_NE(track, root.Children().end());
        EXPECT_TRUE(Draws(list, (*track)->Object())) << cutter->Index();
    }

    // World items by sorting order, then the screen's, with the counter showing the money.
    const auto firstScreen =
        std::find_if(list.items.begin(), list.items.end(),
                     [](const DrawItem& i) { return i.space == DrawItem::Space::Screen; });
    EXPECT_TRUE(std::is_sorted(
        list.items.begin(), firstScreen,
        [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; }));
    EXPECT_TRUE(std::all_of(firstScreen, list.items.end(),
                            [](const DrawItem& i) { return i.space == DrawItem::Space::Screen; }));
    EXPECT_TRUE(std::any_of(firstScreen, list.items.end(), [](const DrawItem& i) {
        return i.kind == DrawItem::Kind::Text && i.text == "1234";
    }));
}

}  // namespace
}  // namespace slicefall
