#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/GameAssembly.h"
#include "app/SimulatedAdsSetup.h"
#include "backends/sqlite/SqlitePrefStore.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/playfield/common/PlayfieldStats.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/startup/AutoPlayer.h"
#include "game/startup/GameScenes.h"
#include "game/startup/PlayerPolicy.h"
#include "game/startup/RunSummary.h"
#include "game/tutorials/TutorialManager.h"
#include "support/Frame.h"
#include "support/TestBackends.h"

namespace slicefall {
namespace {


const std::filesystem::path kLevel12Save =
    std::filesystem::path(SLICEFALL_TEST_DATA) / "level12-six-cutters.db";

class BotGame {
  public:
    // As the game starts: the ads with videos, then the start-up scene. `save` empty: a fresh
    // save in memory.
    explicit BotGame(std::uint64_t seed, const PlayerPolicy& policy = {},
                     const std::filesystem::path& save = {})
        : engine(seed), game(engine, Backends(save)) {
        game.Start(policy);
        player = game.Bot();
    }
    static GameBackends Backends(const std::filesystem::path& save) {
        GameBackends backends = testing::TestBackends(SimulatedAdsSetup::Backend(true, true));
        if (!save.empty()) {
            backends.openSave = [save](Engine& on) { return OpenPrefStore(save, on.GetLog()); };
        }
        return backends;
    }
    void Minutes(int minutes) { testing::RunFrames(engine, minutes * 3600); }
    std::int32_t Upgrades() {
        std::int32_t levels = 0;
        for (const SimpleSystemProperty& property : SystemManager::Properties(engine)) {
            levels += property.Index();
        }
        for (Cutter* cutter : CuttersSystem::Instance(engine)->ActiveCutters()) {
            for (const SimpleSystemProperty& property : cutter->Properties()) {
                levels += property.Index();
            }
        }
        return levels;
    }

    Engine engine;
    GameAssembly game;
    AutoPlayer* player = nullptr;
};

// The bot has only the screens to go by: it answers the consent question, follows both
// tutorials, and every level it reaches was claimed by a tap on the level-complete button and
// the pop-up, every coin it spent by taps on upgrade buttons.
TEST(AutoPlayer, PlaysThroughTheScreensAlone) {
    BotGame game(1);
    game.Minutes(5);
    EXPECT_EQ(game.engine.ActiveSceneName(), GameScenes::MAIN);
    EXPECT_TRUE(AdsManager::ConsentActive(game.engine));
    EXPECT_TRUE(TutorialManager::HasBasicTutorialCompleted(game.engine));
    EXPECT_TRUE(TutorialManager::HasCollectButtonTutorialCompleted(game.engine));
    EXPECT_GE(SystemManager::CompletedLevel(game.engine), 3);
    EXPECT_GE(CuttersSystem::Instance(game.engine)->ActiveCutters().size(), 3u);
    const GamePlayPanel* panel = game.engine.FindFirst<GamePlayPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Cutters().size(),
              CuttersSystem::Instance(game.engine)->ActiveCutters().size());
    EXPECT_GT(game.Upgrades(), 5);
    EXPECT_GT(game.player->Taps(), 40);
    // Money was collected (the first cutter fills within seconds) and spent.
    EXPECT_GT(PlayfieldStats::Of(game.engine).Cut(), 100);
}

// Late in the game money comes faster than one cheap upgrade a pass could spend it: the bot
// buys what it can afford, unfolding tiles and scrolling to reach them, and still collects. Five
// game-minutes from the level-12 save, where the bot that bought only what was on screen ended with
// millions unspent.
TEST(AutoPlayer, LateInTheGameEveryPolicyThatStaysSpends) {
    for (const char* name : {"cheapest", "best-value", "no-videos"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path save =
            std::filesystem::path(::testing::TempDir()) / (std::string("bot-") + name + ".db");
        std::filesystem::copy_file(kLevel12Save, save,
                                   std::filesystem::copy_options::overwrite_existing);
        {
            BotGame game(1, *PlayerPolicy::Parse(name), save);
            testing::RunFrames(game.engine, 60);
            const std::int32_t levelsBefore = game.Upgrades();
            const std::int64_t cutBefore = PlayfieldStats::Of(game.engine).Cut();
            game.Minutes(5);
            // The bot that bought only what was on screen got 3 levels in ten minutes.
            EXPECT_GE(game.Upgrades() - levelsBefore, 30);
            // Every cheap offer bought: less is left than the dearer upgrades on offer cost.
            EXPECT_LT(ResourceManager::Money(game.engine), 1'000'000);
            EXPECT_GT(PlayfieldStats::Of(game.engine).Cut() - cutBefore, 1000);
            game.engine.Quit();
        }
        std::filesystem::remove(save);
    }
}

// A casual player opens the game, collects every cutter, buys what it can and closes it again;
// the next visit, half an hour later on the clock, is paid the offline reward.
TEST(AutoPlayer, ACasualPlayerVisitsAndLeaves) {
    const std::filesystem::path save = std::filesystem::path(::testing::TempDir()) / "casual.db";
    std::filesystem::copy_file(kLevel12Save, save,
                               std::filesystem::copy_options::overwrite_existing);
    const PlayerPolicy casual = *PlayerPolicy::Parse("casual:30");
    {
        BotGame game(1, casual, save);
        int frames = 0;
        for (; frames < 3 * 3600 && !game.player->Left(); ++frames) {
            game.engine.Step(1.0f / 60.0f);
        }
        EXPECT_TRUE(game.player->Left());
        EXPECT_GT(game.player->Taps(), 6);  // six cutters collected, and something bought
        game.engine.Quit();
    }
    {
        BotGame game(2, casual, save);
        game.engine.GetClock().SetOffsetSeconds(30.0 * 60.0);
        bool offered = false;
        for (int frames = 0; frames < 3 * 3600 && !game.player->Left(); ++frames) {
            game.engine.Step(1.0f / 60.0f);
            offered = offered || game.engine.FindFirst<OfflineRewardsPopUp>() != nullptr;
        }
        EXPECT_TRUE(offered);
        EXPECT_TRUE(game.player->Left());
        EXPECT_EQ(game.engine.FindFirst<OfflineRewardsPopUp>(), nullptr);  // claimed, not left open
        game.engine.Quit();
    }
    std::filesystem::remove(save);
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
