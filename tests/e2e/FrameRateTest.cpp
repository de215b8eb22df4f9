/*
 * Plays one saved game twice over the same stretch of real time, at 60 and at 30 frames a second,
 * and compares game time and earnings. Play gives a run its own copy of the save and its own
 * engine, so nothing carries over from one rate to the other. What it returns are differences
 * between readings taken before and after the stretch, not totals.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sqlite/SqlitePrefStore.h"
#include "engine/data/DataFile.h"
#include "game/playfield/common/PlayfieldStats.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/ResourceManager.h"
#include "game/startup/AutoCollector.h"
#include "game/startup/MainSceneBuilder.h"
#include "TappedGame.h"

namespace slicefall {
namespace {

namespace fs = std::filesystem;

const fs::path kGameData = fs::path(SLICEFALL_DATA_DIR) / "game.json";
// Level 12, six cutters, the game at 1.83 times its speed.
const fs::path kSave = fs::path(SLICEFALL_TEST_DATA) / "level12-six-cutters.db";

struct Played {
    double gameSeconds = 0.0;
    double earned = 0.0;
    std::int64_t cut = 0;
};

// The level-12 game for the same stretch of real time in frames of 1/framesPerSecond, its
// cutters collected as they fill.
Played Play(int framesPerSecond, double wallSeconds) {
    // The process id and the frame rate in the name keep parallel test processes, and the two runs
    // of one test, out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("slicefall-frame-rate-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(framesPerSecond));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(kSave, folder / "save.db");
    Played played;
    {
        Log storeLog;
        testing::TappedGame game(7,
                                 std::make_unique<SqlitePrefStore>(folder / "save.db", storeLog));
        MainSceneBuilder::Build(game.engine, DataFile::Load(kGameData).Root());
        game.engine.CreateObject("Auto Collector").AddBehaviour<AutoCollector>();
        const float frame = 1.0f / static_cast<float>(framesPerSecond);
        // Coins still lying in the cutters count with the money, so a collection just before or
        // just after the last frame makes no difference between the runs.
        const auto coins = [&] {
            double total = ResourceManager::Money(game.engine);
            for (Cutter* cutter : CuttersSystem::Instance(game.engine)->ActiveCutters()) {
                total += cutter->CollectedBalance();
            }
            return total;
        };
        testing::RunFrames(game.engine, 1, frame);
        const double startCoins = coins();
        const double startTime = game.engine.GetTime().GameTime();
        const std::int64_t startCut = PlayfieldStats::Of(game.engine).Cut();
        // For 600 / 1.83 = 327.87 seconds this rounds to 19672 frames at 60 and 9836 at 30, which
        // are both 327.867 seconds.
        testing::RunFrames(game.engine,
                           static_cast<int>(std::lround(wallSeconds * framesPerSecond)), frame);
        played = {game.engine.GetTime().GameTime() - startTime, coins() - startCoins,
                  PlayfieldStats::Of(game.engine).Cut() - startCut};
    }
    // The block above has already destroyed the game that was using the copied save.
    fs::remove_all(folder);
    return played;
}

// The battery saver's 30 frames a second play the game of 60: as much game time a second of
// real time, and the same earnings over ten game-minutes.
TEST(FrameRate, ThirtyFramesASecondPlayTheGameOfSixty) {
    const double wall = 600.0 / 1.83;
    const Played at60 = Play(60, wall);
    const Played at30 = Play(30, wall);
    ASSERT_GT(at60.gameSeconds, 590.0);
    EXPECT_NEAR(at30.gameSeconds / wall, at60.gameSeconds / wall, 1e-4 * at60.gameSeconds / wall);
    ASSERT_GT(at60.cut, 1000);
    ASSERT_GT(at60.earned, 0.0);
    // Cuts come one at a time, so earnings get two percent of room where game time gets one part
    // in ten thousand.
    EXPECT_NEAR(at30.earned, at60.earned, 0.02 * at60.earned)
        << at30.cut << " cut at 30 fps, " << at60.cut << " at 60";
}

}  // namespace
}  // namespace slicefall
