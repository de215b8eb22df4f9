/*
 * Checks two startup behaviours on a bare engine: the best score held by GameManager, with its
 * change event and frame rate, and SceneLoader, which opens a named scene once the engine steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Engine.h"
#include "game/startup/GameManager.h"
#include "game/startup/SceneLoader.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

TEST(GameManagerTest, OnlyABetterScoreIsKeptAndAnnounced) {
    Engine engine;
    engine.SetTargetFrameRate(30);
    engine.CreateObject("Game Manager").AddBehaviour<MyGame::GameManager>();
    std::vector<std::int32_t> announced;
    MyGame::GameManager::TopScoreChanged(engine).Subscribe(
        [&](std::int32_t score) { announced.push_back(score); });
    MyGame::GameManager::SetBEST_SCORE(engine, 10);
    // 7 is below the stored 10, so the score stays and the subscriber's list still holds the
    // single entry 10.
    MyGame::GameManager::SetBEST_SCORE(engine, 7);
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(engine), 10);
    EXPECT_EQ(announced, std::vector<std::int32_t>{10});
    EXPECT_EQ(engine.TargetFrameRate(), MyGame::GameManager::TARGET_FRAME_RATE);
}

TEST(SceneLoaderTest, OpensItsSceneOnItsFirstFrame) {
    Engine engine;
    int built = 0;
    engine.AddScene("Next", [&](Engine&) { ++built; });
    engine.CreateObject("Loader").AddBehaviour<SceneLoader>().SetSceneName("Next");
    // Adding the loader and naming its scene builds nothing yet; the build happens inside the
    // first Step.
    EXPECT_EQ(built, 0);
    engine.Step(kFrame);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine.ActiveSceneName(), "Next");
}

}  // namespace
}  // namespace slicefall
