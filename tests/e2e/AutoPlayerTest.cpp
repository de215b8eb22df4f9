#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/DesktopAds.h"
#include "engine/data/DataFile.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/playfield/Cutter.h"
#include "game/playfield/CuttersSystem.h"
#include "game/playfield/PlayfieldStats.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/screens/GamePlayPanel.h"
#include "game/startup/AutoPlayer.h"
#include "game/startup/GameScenes.h"
#include "game/startup/RunSummary.h"
#include "game/tutorials/TutorialManager.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

const std::filesystem::path kGameData = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

class BotGame {
  public:
    // As the game starts: the ads with videos, then the start-up scene.
    explicit BotGame(std::uint64_t seed) : engine(seed) {
        const auto data = std::make_shared<const DataFile>(DataFile::Load(kGameData));
        const DesktopAds ads = DesktopAds::Install(engine, *data, true, true);
        GameScenes::Add(engine, data);
        engine.StartScene(GameScenes::STARTUP);
        auto bot = std::make_unique<AutoPlayer>(engine, ads.VideoOnScreen());
        player = bot.get();
        engine.GetInput().AddSource(std::move(bot));
    }
    void Minutes(int minutes) { testing::RunFrames(engine, minutes * 3600); }
    std::int32_t Upgrades() const {
        std::int32_t levels = 0;
        for (const SimpleSystemProperty& property : SystemManager::Properties()) {
            levels += property.Index();
        }
        for (Cutter* cutter : CuttersSystem::Instance()->ActiveCutters()) {
            for (const SimpleSystemProperty& property : cutter->Properties()) {
                levels += property.Index();
            }
        }
        return levels;
    }

    Engine engine;
    AutoPlayer* player = nullptr;
};

// The bot has only the screens to go by: it answers the consent question, follows both
// tutorials, and every level it reaches was claimed by a tap on the level-complete button and
// the pop-up, every coin it spent by taps on upgrade buttons.
TEST(AutoPlayer, PlaysThroughTheScreensAlone) {
    BotGame game(1);
    game.Minutes(5);
    EXPECT_EQ(game.engine.ActiveSceneName(), GameScenes::MAIN);
    EXPECT_TRUE(AdsManager::ConsentActive());
    EXPECT_TRUE(TutorialManager::HasBasicTutorialCompleted());
    EXPECT_TRUE(TutorialManager::HasCollectButtonTutorialCompleted());
    EXPECT_GE(SystemManager::CompletedLevel(), 3);
    EXPECT_GE(CuttersSystem::Instance()->ActiveCutters().size(), 3u);
    const GamePlayPanel* panel = game.engine.FindFirst<GamePlayPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Cutters().size(), CuttersSystem::Instance()->ActiveCutters().size());
    EXPECT_GT(game.Upgrades(), 5);
    EXPECT_GT(game.player->Taps(), 40);
    // Money was collected (the first cutter fills within seconds) and spent.
    EXPECT_GT(PlayfieldStats::Of(game.engine).Cut(), 100);
}

TEST(AutoPlayer, TheSameSeedPlaysTheSameGame) {
    std::string summaries[2];
    for (std::string& summary : summaries) {
        BotGame game(3);
        game.Minutes(2);
        summary = RunSummary::Write(game.engine, 2 * 3600);
    }
    EXPECT_EQ(summaries[0], summaries[1]);
}

}  // namespace
}  // namespace slicefall
