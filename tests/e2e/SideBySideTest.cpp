#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "TappedGame.h"
#include "engine/data/DataFile.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"

namespace slicefall {
namespace {

const std::filesystem::path kGameData = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

class Game : public testing::TappedGame {
  public:
    explicit Game(std::uint64_t seed) : TappedGame(seed) {
        TutorialManager::SetHasBasicTutorialCompleted(engine, true);
        TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
        MainSceneBuilder::Build(engine, DataFile::Load(kGameData).Root());
        Frames(3);
    }
    std::int32_t Balances() {
        std::int32_t sum = 0;
        for (const Cutter* cutter : CuttersSystem::Instance(engine)->ActiveCutters()) {
            sum += cutter->CollectedBalance();
        }
        return sum;
    }
};

// Two whole games at once, as a test may hold them: the older one plays, cuts, earns and moves
// its level clock in its own save while the newer one, made after it, stays as it was built.
TEST(SideBySide, TheOlderOfTwoLiveGamesPlaysInItsOwnEngine) {
    Game older(3);
    const float olderProgress = SystemManager::LevelProgress(older.engine);
    Game newer(4);
    const float newerProgress = SystemManager::LevelProgress(newer.engine);
    const std::int32_t newerMoney = ResourceManager::Money(newer.engine);

    older.RunFor(30.0f);
    EXPECT_GT(SystemManager::LevelProgress(older.engine), olderProgress);
    EXPECT_GT(older.Balances(), 0) << "its cutters cut and earned";
    EXPECT_EQ(SystemManager::LevelProgress(newer.engine), newerProgress);
    EXPECT_EQ(ResourceManager::Money(newer.engine), newerMoney);
    EXPECT_EQ(newer.Balances(), 0);
    EXPECT_EQ(newer.engine.GetTime().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace slicefall
