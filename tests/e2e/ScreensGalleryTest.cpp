// Every screen of the game at the four window sizes, drawn with the art and the game font as the
// window draws them, left in the build folder (screens/<size>-<screen>.png) for a person to look
// at. Each picture is taken once its screen has settled.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TappedGame.h"
#include "app/SimulatedAdsSetup.h"
#include "app/FramePicture.h"
#include "backends/sqlite/SqlitePrefStore.h"
#include "engine/core/Log.h"
#include "engine/scene/Screen.h"
#include "game/screens/popups/ConsentPanel.h"
#include "game/screens/popups/LevelCompletePopUp.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/screens/popups/PopUpPanel.h"
#include "game/screens/popups/RewardPopUp.h"
#include "game/screens/popups/UIManager.h"
#include "game/screens/settings/GearButton.h"
#include "game/startup/GameScenes.h"
#include "game/tutorials/core/SharedUIManager.h"
#include "game/tutorials/core/TutorialPanel.h"

namespace slicefall {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets(SLICEFALL_ASSETS_DIR);
// Level 12, six cutters, both lessons done.
const fs::path kSave = fs::path(SLICEFALL_TEST_DATA) / "level12-six-cutters.db";

// The name, such as "360x640", marks the pictures, the copied save and the test case, so the sizes
// never overwrite each other's files.
struct Size {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// A whole game started at one window size, which can save its present frame as a picture.
class Gallery : public testing::TappedGame {
  public:
    Gallery(Size size, std::unique_ptr<PrefStore> save)
        : TappedGame(7, std::move(save)), _size(size) {
        // Set before the start, so the screens are laid out for this size from the first frame.
        Screen::Of(engine) = {size.width, size.height};
        Assemble(testing::TestBackends(SimulatedAdsSetup::Backend(true, true)));
        Start();
    }

    void Shot(const std::string& screen) {
        const fs::path folder = fs::path(SLICEFALL_PICTURES_DIR) / "screens";
        // Does nothing when the folder exists, so each shot can call it.
        fs::create_directories(folder);
        FramePicture::Save(engine, (folder / (_size.Name() + "-" + screen + ".png")).string(),
                           (kAssets / "GameFont.otf").string(), kAssets.string());
    }

    bool InMain() const { return engine.ActiveSceneName() == GameScenes::MAIN; }

  private:
    Size _size;
};

class ScreensGallery : public ::testing::TestWithParam<Size> {
  protected:
    // A copy of the level-12 save, so each size starts from the same game.
    std::unique_ptr<PrefStore> Level12() {
        const fs::path folder = fs::path(SLICEFALL_PICTURES_DIR) / "screens" / "saves";
        fs::create_directories(folder);
        const fs::path copy = folder / (GetParam().Name() + ".db");
        // copy_file fails when its target exists, so a copy left by an earlier run goes first.
        // Removing a missing file is no error.
        fs::remove(copy);
        fs::copy_file(kSave, copy);
        return std::make_unique<SqlitePrefStore>(copy, _log);
    }
    // A fixture member, so it outlives the games, which are locals of the test body.
    Log _log;
};

TEST_P(ScreensGallery, EveryScreenSettlesAndIsDrawn) {
    const Size size = GetParam();
    {
        // Without a save the game starts as for a new player, which is the way to the consent
        // question and the first lesson.
        Gallery first(size, nullptr);
        ConsentPanel& consent = SharedUIManager::GetConsentPanel(first.engine);
        ASSERT_TRUE(first.RunUntil([&] { return testing::TappedGame::Settled(consent); }, 2.0f));
        first.Shot("consent");
        ASSERT_TRUE(first.TapWidget(first.Object("Yes Button", &consent.Object())));
        ASSERT_TRUE(first.RunUntil([&] { return first.InMain(); }, 3.0f));
        TutorialPanel& message = SharedUIManager::GetTutorialPanel(first.engine);
        ASSERT_TRUE(first.RunUntil([&] { return testing::TappedGame::Settled(message); }, 3.0f));
        first.Shot("tutorial");
    }

    // The first game has ended by now; this one starts from the copied save and is greeted by the
    // offline rewards.
    Gallery game(size, Level12());
    ASSERT_TRUE(game.RunUntil([&] { return game.InMain(); }, 3.0f));
    UIManager& ui = *UIManager::Instance(game.engine);
    OfflineRewardsPopUp& away = *ui.GetOfflineRewardPopUp();
    // Several windows have a "Claim Button", so the search is limited to this one.
    SceneObject& claimAway = game.Object("Claim Button", &away.Object());
    // The claim button appears later than the window settles, so both are awaited; otherwise the
    // picture could lack it.
    ASSERT_TRUE(game.RunUntil(
        [&] { return testing::TappedGame::Settled(away) && claimAway.ActiveInHierarchy(); }, 5.0f));
    game.Shot("welcome-back");
    ASSERT_TRUE(game.TapWidget(claimAway));
    // A short wait catches the window just after the claim, before it has gone.
    game.RunFor(0.15f);
    game.Shot("welcome-back-claimed");
    // The window must be gone before the play picture, and the next three seconds let the game run
    // on without it.
    ASSERT_TRUE(game.RunUntil([&] { return !ui.ShowingPopUp(); }, 3.0f));
    game.RunFor(3.0f);
    game.Shot("play");

    LevelCompletePopUp& level = *ui.GetLevelCompletePopUp();
    // The window is shown directly instead of playing a level to its end, so it is told its level:
    // the one after the save's twelve.
    level.SetLevel(13);
    level.Show(true, nullptr);
    SceneObject& claimLevel = game.Object("Claim Button", &level.Object());
    ASSERT_TRUE(game.RunUntil(
        [&] { return testing::TappedGame::Settled(level) && claimLevel.ActiveInHierarchy(); },
        5.0f));
    game.Shot("level-complete");
    ASSERT_TRUE(game.TapWidget(claimLevel));
    game.RunFor(0.2f);
    game.Shot("level-claimed");
    ASSERT_TRUE(game.RunUntil([&] { return !ui.ShowingPopUp(); }, 3.0f));

    RewardPopUp& reward = *ui.GetRewardPopUp();
    reward.Show(true, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return testing::TappedGame::Settled(reward); }, 3.0f));
    // The decline button comes about two and a half seconds after the window opens, so this wait
    // gets it into the picture.
    game.RunFor(2.6f);
    game.Shot("free-coins");
    // Closed without a claim, and two frames are played, so it does not cover the 2x button tapped
    // next.
    reward.Hide(false, nullptr);
    game.Frames(2);

    ASSERT_TRUE(game.TapWidget(game.Object("2x Button")));
    PopUpPanel& message = *ui.GetPopUpPanel();
    ASSERT_TRUE(game.RunUntil([&] { return testing::TappedGame::Settled(message); }, 3.0f));
    game.Shot("two-x-question");
    // Likewise cleared away before the gear is tapped.
    message.Hide(false, nullptr);
    game.Frames(2);

    const GearButton& gear = *game.Object("Top Bar").GetBehaviour<GearButton>();
    game.TapAt(gear.ScreenCentre());
    game.Frames(2);
    game.Shot("settings");
    // The window stays open after this tap, so the last picture shows the same settings with the
    // sound switched off.
    ASSERT_TRUE(game.TapWidget(game.Object("Sound Button")));
    game.Shot("settings-sound-off");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ScreensGallery,
                         ::testing::Values(Size{360, 640}, Size{540, 960}, Size{1280, 720},
                                           Size{1080, 1920}),
                         [](const auto& param) { return param.param.Name(); });

}  // namespace
}  // namespace slicefall
