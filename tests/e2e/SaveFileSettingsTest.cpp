/*
 * Checks the settings row that opens the platform's save transfer: it is there when the engine was
 * given a transfer and absent when it was not. Game installs the optional transfer and the stored
 * answers before it assembles and starts, then waits for the Main scene. The tests open the
 * settings through the gear, tap rows by name and read a counter that the transfer raises. They
 * also compare the rows' corners, so that an added row cannot push others over each other or out
 * of the window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TappedGame.h"
#include "engine/store/SaveTransfer.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/PrefKeys.h"
#include "game/screens/settings/GearButton.h"
#include "game/startup/GameScenes.h"
#include "game/tutorials/TutorialManager.h"

namespace slicefall {
namespace {


// The engine owns this object, but the counter belongs to the test and is held by reference. The
// test declares it before the game, so it outlives the engine.
struct CountedTransfer : SaveTransfer {
    explicit CountedTransfer(int& count) : opened(count) {}
    void Open() override { ++opened; }
    int& opened;
};

// The Main scene of a player past the lessons, with the platform's save transfer or without.
class Game : public testing::TappedGame {
  public:
    // A null pointer stands for a platform without a transfer.
    explicit Game(int* opened) : TappedGame(5) {
        if (opened != nullptr) {
            engine.SetSaveTransfer(std::make_unique<CountedTransfer>(*opened));
        }
        TutorialManager::SetHasBasicTutorialCompleted(engine, true);
        TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
        // With the consent already stored, the start-up reaches Main within a second and without a
        // tap.
        engine.GetPrefs().SetInt(PrefKeys::CONSENT_ACTIVE.name, 1);
        Assemble(testing::TestBackends(nullptr));
        Start();
        EXPECT_TRUE(
            RunUntil([this] { return engine.ActiveSceneName() == GameScenes::MAIN; }, 1.0f));
        Frames(2);
    }
    void OpenSettings() {
        TapAt(Object("Top Bar").GetBehaviour<GearButton>()->ScreenCentre());
        // Half a second at sixty frames a second, for the window to open.
        Frames(30);
    }
    // Each button's bottom and top on screen, top row first.
    std::vector<std::pair<float, float>> Rows(const std::vector<std::string>& names) {
        std::vector<std::pair<float, float>> rows;
        for (const std::string& name : names) {
            // Corner 0 gives the lower edge and corner 1 the upper one; y grows upwards.
            const auto corners = Object(name).GetBehaviour<RectTransform>()->GetWorldCorners();
            rows.emplace_back(corners[0].y, corners[1].y);
        }
        return rows;
    }
};

TEST(SaveFileSettings, TheRowOpensThePlatformsTransferAndTheRowsStayApart) {
    int opened = 0;
    Game game(&opened);
    game.OpenSettings();
    ASSERT_TRUE(game.TapWidget(game.Object("Save File Button")));
    EXPECT_EQ(opened, 1);
    // Every row is tappable and none covers another, the window holding them all.
    const auto rows = game.Rows({"Sound Button", "Music Button", "Battery Saver Button",
                                 "Save File Button", "Reset Button", "Close Button"});
    const auto window = game.Object("Window").GetBehaviour<RectTransform>()->GetWorldCorners();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_LT(rows[i].first, rows[i].second);
        EXPECT_GT(rows[i].first, window[0].y) << i;
        EXPECT_LT(rows[i].second, window[1].y) << i;
        // Each row's top must lie strictly under the bottom of the row above. As the rows are
        // listed from the top down, checking neighbours is enough to keep all of them apart.
        if (i > 0) {
            EXPECT_LT(rows[i].second, rows[i - 1].first) << i;
        }
    }
    for (const char* name :
         {"Sound Button", "Music Button", "Battery Saver Button", "Reset Button"}) {
        EXPECT_TRUE(game.TapWidget(game.Object(name))) << name;
        // Reset asks a question first. Keep answers it, so the question does not cover the Close
        // button tapped later. The name becomes a std::string because comparing two char pointers
        // would compare addresses.
        if (std::string(name) == "Reset Button") {
            ASSERT_TRUE(game.TapWidget(game.Object("Keep Button")));
        }
    }
    // Still one: none of the other rows reached the transfer.
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(game.TapWidget(game.Object("Close Button")));
}

TEST(SaveFileSettings, APlatformWithoutOneHasNoRow) {
    Game game(nullptr);
    game.OpenSettings();
    // Looking up a name that no object has throws. The tap on Reset below shows that the window
    // did open, so the missing row is not just a closed window.
    EXPECT_THROW(game.Object("Save File Button"), std::runtime_error);
    EXPECT_TRUE(game.TapWidget(game.Object("Reset Button")));
}

}  // namespace
}  // namespace slicefall
