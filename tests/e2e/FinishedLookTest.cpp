// The look's states as the draw list shows them: a settings switch by its picture as well as its
// caption, a tile's fold by the picture of its sign, and the level's claim by its confetti.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "TappedGame.h"
#include "engine/data/DataFile.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Screen.h"
#include "engine/ui/UiText.h"
#include "game/look/GameShapes.h"
#include "game/look/Juice.h"
#include "game/progression/PrefManager.h"
#include "game/screens/popups/LevelCompletePopUp.h"
#include "game/screens/popups/UIManager.h"
#include "game/screens/settings/GearButton.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"

namespace slicefall {
namespace {

const std::filesystem::path kGameData = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

// The main scene on a fixed seed and screen size, with both tutorials marked done. These settings
// are made before the scene is built, so that it starts from them, and two frames run before a
// test looks at it.
class Look : public testing::TappedGame {
  public:
    Look() : TappedGame(7) {
        Screen::Of(engine) = {540, 960};
        PrefManager::SetInt(engine, "ActiveCutterCount", 2);
        TutorialManager::SetHasBasicTutorialCompleted(engine, true);
        TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
        MainSceneBuilder::Build(engine, DataFile::Load(kGameData).Root());
        Frames(2);
    }
    // How many items of this picture the frame draws.
    int Drawn(ShapeName shape) {
        // Builds a new list from the scene as it stands and steps no frame, so after a tap it
        // shows whatever state the game has reached by then.
        DrawList list;
        Renderer::BuildDrawList(engine, list);
        return static_cast<int>(
            std::count_if(list.items.begin(), list.items.end(), [&](const auto& item) {
                return item.kind == DrawItem::Kind::Shape && item.shape == shape;
            }));
    }
    std::string Caption(const std::string& button) {
        // Looks for the caption under the named button, since several buttons have a child of that
        // name.
        return Object("Caption", &Object(button)).GetBehaviour<UiText>()->Text();
    }
};

// Every switch of the panel, those added later too: as many pictures of each state as captions
// that say it.
TEST(FinishedLook, ASwitchShowsItsStateByItsPictureAsItsCaptionSaysIt) {
    Look game;
    const GearButton& gear = *game.Object("Top Bar").GetBehaviour<GearButton>();
    game.TapAt(gear.ScreenCentre());
    game.Frames(1);
    // Counts the texts that end in the given state, so switches are found by their wording and a
    // new one needs no change here.
    const auto saying = [&](const std::string& state) {
        DrawList list;
        Renderer::BuildDrawList(game.engine, list);
        return static_cast<int>(
            std::count_if(list.items.begin(), list.items.end(), [&](const DrawItem& item) {
                return item.kind == DrawItem::Kind::Text && item.text.ends_with(state);
            }));
    };
    // Without this floor the comparisons below would also hold with the panel closed, as 0
    // pictures against 0 captions.
    ASSERT_GE(saying(": On"), 2) << "sound and music start on";
    EXPECT_EQ(game.Drawn(GameShapes::SWITCH_ON), saying(": On"));
    EXPECT_EQ(game.Drawn(GameShapes::SWITCH_OFF), saying(": Off"));

    const int on = saying(": On");
    ASSERT_TRUE(game.TapWidget(game.Object("Sound Button")));
    EXPECT_EQ(game.Caption("Sound Button"), "Sound: Off");
    // One caption fewer says On, so the picture counts below must have moved with it and cannot
    // match by standing still.
    EXPECT_EQ(saying(": On"), on - 1);
    EXPECT_EQ(game.Drawn(GameShapes::SWITCH_ON), saying(": On"));
    EXPECT_EQ(game.Drawn(GameShapes::SWITCH_OFF), saying(": Off"));
}

TEST(FinishedLook, AFoldDrawsItsSignAndNoGlyphs) {
    Look game;
    SceneObject& fold = game.Object("Expand Button");
    EXPECT_EQ(game.Drawn(GameShapes::FOLD_MINUS), 2) << "two open tiles";
    EXPECT_EQ(game.Drawn(GameShapes::FOLD_PLUS), 0);
    // Folds one of the two tiles: the signs go from two minus and no plus to one of each.
    game.TapAt(testing::TappedGame::CentreOf(fold));
    game.Frames(1);
    EXPECT_EQ(game.Drawn(GameShapes::FOLD_MINUS), 1);
    EXPECT_EQ(game.Drawn(GameShapes::FOLD_PLUS), 1);
    DrawList list;
    Renderer::BuildDrawList(game.engine, list);
    for (const DrawItem& item : list.items) {
        EXPECT_FALSE(item.kind == DrawItem::Kind::Text && (item.text == "+" || item.text == "-"))
            << "the sign is drawn as a glyph too";
    }
}

TEST(FinishedLook, TheLevelsClaimThrowsConfettiAndABurstOfLight) {
    Look game;
    LevelCompletePopUp& popUp = *UIManager::Instance(game.engine)->GetLevelCompletePopUp();
    popUp.SetLevel(1);
    popUp.Show(false, nullptr);
    SceneObject& claim = game.Object("Claim Button", &popUp.Object());
    // The claim button is not active as soon as the pop-up is shown, so up to five seconds are
    // played until it can be tapped.
    ASSERT_TRUE(game.RunUntil([&] { return claim.ActiveInHierarchy(); }, 5.0f));
    // Taken after the wait, right before the tap, so particles from the pop-up's opening are not
    // counted as the claim's confetti.
    const std::size_t before = Juice::Of(game.engine).LiveCount();
    ASSERT_TRUE(game.TapWidget(claim));
    EXPECT_GT(Juice::Of(game.engine).LiveCount(), before + 10) << "no confetti";
    EXPECT_EQ(game.Drawn(GameShapes::BURST), 1);
}

}  // namespace
}  // namespace slicefall
