#include <gtest/gtest.h>

#include <filesystem>

#include "TappedGame.h"
#include "engine/data/DataFile.h"
#include "engine/ui/UiText.h"
#include "game/progression/PrefManager.h"
#include "game/screens/effects/EffectPanel.h"
#include "game/screens/effects/MoneyUIEffect.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"

namespace slicefall {
namespace {

using testing::TappedGame;

struct Box {
    float left, bottom, right, top;
};

Box BoxOf(const SceneObject& object) {
    const auto c = object.GetBehaviour<RectTransform>()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

TEST(MoneyTexts, StayInThePlayfieldsMiddleAndAYoungOneTakesInTheNextEarningNearIt) {
    TappedGame game(3);
    TutorialManager::SetHasBasicTutorialCompleted(game.engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(game.engine, true);
    MainSceneBuilder::Build(
        game.engine,
        DataFile::Load(std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json").Root());
    game.Frames(2);
    EffectPanel& panel = *game.engine.FindAll<EffectPanel>().at(0);
    const Box area = BoxOf(game.Object("Money Text Area"));
    const auto texts = [&] { return game.engine.FindAll<MoneyUIEffect>(); };
    ASSERT_TRUE(texts().empty());

    // Earned over a tile at the screen's edge, and under the top bar: moved inside.
    panel.ShowEarning(6, {1075.0f, 1915.0f});
    ASSERT_EQ(texts().size(), 1u);
    const Box first = BoxOf(texts()[0]->Object());
    EXPECT_GE(first.left, area.left - 0.5f);
    EXPECT_LE(first.right, area.right + 0.5f);
    EXPECT_GE(first.bottom, area.bottom - 0.5f);
    EXPECT_LE(first.top, area.top + 0.5f);

    // The next earnings there, while it is young, add to it; one far below gets its own.
    game.Frames(6);
    panel.ShowEarning(7, {1075.0f, 1915.0f});
    panel.ShowEarning(8, {1000.0f, 1800.0f});
    panel.ShowEarning(9, {540.0f, 900.0f});
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0]->Object().GetBehaviour<UiText>()->Text(), "+21");
    EXPECT_EQ(texts()[1]->Object().GetBehaviour<UiText>()->Text(), "+9");

    // Once it has risen clear of the spot, a new earning there shows on its own, below it.
    game.RunFor(static_cast<float>(EffectPanel::MERGE_SECONDS));
    panel.ShowEarning(5, {1075.0f, 1915.0f});
    const auto now = texts();
    ASSERT_EQ(now.size(), 3u);
    const Box risen = BoxOf(now[0]->Object());
    const Box fresh = BoxOf(now[2]->Object());
    EXPECT_EQ(now[2]->Object().GetBehaviour<UiText>()->Text(), "+5");
    EXPECT_GE(risen.bottom, fresh.top - 0.5f) << "the new text covers the older one";
}

}  // namespace
}  // namespace slicefall
