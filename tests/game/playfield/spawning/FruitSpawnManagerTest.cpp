/*
 * Tests the manager that decides, frame by frame, whether another spawner should start, by
 * comparing a target rate with the rate it measures. Some tests run frames and let the manager act
 * on its own; others start its Spawn routine by hand to isolate one choice. Long bursts stand for
 * spawners that stay busy, while volleys and single fruit end within the call that starts them.
 * Tests that build a manager for each row count fruit as differences and destroy that row's
 * spawners and manager at once, so nothing keeps running into the next row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/playfield/fruit/Fruit.h"
#include "game/playfield/spawning/FruitSpawnManager.h"
#include "game/playfield/spawning/SpanTask.h"
#include "game/playfield/spawning/SpawnScene.h"
#include "game/progression/SpawnRateTarget.h"

namespace slicefall::fruit_test {
namespace {

class FruitSpawnManagerTest : public SpawnScene {
  protected:
    std::vector<FruitSpawnner*> spawners;

    // Builds a manager around the spawners gathered so far. The list is copied into the template,
    // so later changes to the member don't reach this manager.
    FruitSpawnManager& MakeManager(float target) {
        const auto list = spawners;
        const auto templates = FruitSpawnner::TemplateList{fruitTemplate};
        const Template source{"Spawn manager", [list, templates](SceneObject& root) {
                                  auto& manager = root.AddBehaviour<FruitSpawnManager>();
                                  manager.SetSpawnners(list);
                                  manager.SetFruitTemplates(templates);
                              }};
        auto& manager = engine.Instantiate<FruitSpawnManager>(source, nullptr, {});
        static_cast<SpawnRateTarget&>(manager).SetTargetSpawnRate(target);
        return manager;
    }

    // Bursts that stay running for the whole test once started.
    void AddLongBursts(int count) {
        for (int i = 0; i < count; ++i) {
            // The upper count is exclusive, so {3, 4} means three fruit: one at once, then pauses
            // of 100 s that no test here runs long enough to finish.
            spawners.push_back(&MakeSpawnner(Continues({0, 15}, {3, 4}, {100, 100})));
        }
    }

    std::size_t RunningCount() const {
        return static_cast<std::size_t>(
            std::count_if(spawners.begin(), spawners.end(), [](auto* s) { return s->Running(); }));
    }
    std::size_t FruitCount() const { return engine.FindAll<Fruit>().size(); }
};

TEST_F(FruitSpawnManagerTest, ConcurrencyGrowsWithTheTargetRate) {
    struct Row {
        float target;
        int max;
    };
    // The limit doesn't rise steadily: it is 3 just under 5, falls back to 2 at 5, then grows as
    // the target's whole part less 3, so 12.5 gives 12 - 3 = 9.
    const Row rows[] = {{0.0f, 1}, {0.99f, 1}, {1.0f, 2}, {2.99f, 2}, {3.0f, 3}, {4.99f, 3},
                        {5.0f, 2}, {5.99f, 2}, {6.0f, 3}, {10.0f, 7}, {12.5f, 9}};
    FruitSpawnManager& manager = MakeManager(1);
    for (const Row& row : rows) {
        manager.SetTargetSpawnRate(row.target);
        EXPECT_EQ(manager.MaxConcurrentSpannersCount(), row.max) << row.target;
    }
}

// With nothing counted yet the whole target is missing, so the first tier decides: a new
// spawner starts while fewer than 0.75 * M run, at most one per frame.
TEST_F(FruitSpawnManagerTest, AtStartUpSpawnersStartOneAFrameUpToTheFirstTier) {
    struct Row {
        float target;
        std::size_t running;
    };
    // At target 10, M is 7 and 0.75 * 7 = 5.25, so a sixth starts while five run but a seventh
    // doesn't. At target 2, M is 2 and the bound 1.5, which lets both run.
    const Row rows[] = {{0.5f, 1}, {2.0f, 2}, {4.9f, 3}, {5.0f, 2}, {10.0f, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE("target " + std::to_string(row.target));
        spawners.clear();
        // A burst's first fruit isn't counted and its next is 100 s away, so the measured rate
        // stays 0 for all twenty frames.
        AddLongBursts(8);
        FruitSpawnManager& manager = MakeManager(row.target);
        for (std::size_t frame = 1; frame <= 20; ++frame) {
            Run(1);
            EXPECT_EQ(RunningCount(), std::min(frame, row.running));
            EXPECT_EQ(manager.CurrentSpanners().size(), RunningCount());
        }
        for (FruitSpawnner* spawner : spawners) {
            engine.DestroyAtOnce(spawner->Object());
        }
        engine.DestroyAtOnce(manager.Object());
    }
}

TEST_F(FruitSpawnManagerTest, ShortfallTiersDecideWhetherAFrameStartsASpawner) {
    struct Row {
        float measured;
        int running;
        bool starts;
    };
    // Target 4, so M = 3: tier 1 while n < 2.25, tier 2 while n < 1, tier 3 while n < 0.375.
    const Row rows[] = {
        {0.0f, 2, true}, {0.0f, 3, false}, {1.9f, 2, true},  {2.1f, 2, false}, {2.1f, 1, false},
        {2.1f, 0, true}, {3.5f, 0, true},  {3.5f, 1, false}, {3.7f, 0, false}, {4.5f, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("measured " + std::to_string(row.measured) + ", running " +
                     std::to_string(row.running));
        spawners.clear();
        // At most four of the five are ever in use, so a row that expects no start can't pass
        // merely for want of an idle spawner.
        AddLongBursts(5);
        FruitSpawnManager& manager = MakeManager(4);
        for (int i = 0; i < row.running; ++i) {
            // Started by hand, which bypasses the tiers and gives the row exactly the number
            // running that it asks for.
            manager.StartRoutine(manager.Spawn());
        }
        ASSERT_EQ(manager.CurrentSpanners().size(), static_cast<std::size_t>(row.running));
        // Written last, just before the frame. One default frame is shorter than the tenth of a
        // second in which the measurement leaves the value alone, so the manager decides on this
        // number.
        manager.SetCurrentSpawnRate(row.measured);
        Run(1);
        EXPECT_EQ(manager.CurrentSpanners().size(),
                  static_cast<std::size_t>(row.running) + (row.starts ? 1 : 0));
        for (FruitSpawnner* spawner : spawners) {
            engine.DestroyAtOnce(spawner->Object());
        }
        engine.DestroyAtOnce(manager.Object());
    }
}

TEST_F(FruitSpawnManagerTest, AnIdleSpawnerOfTheOtherCountTypeStandsIn) {
    // The only spawner of the wanted type waits on a track that is full.
    Cutter& fullTrack = MakeCutter(0, {0, 0}, 4, Cutter::State::Wait);
    struct Row {
        const char* name;
        float measured;  // of target 1: 0 prefers bursts, 0.8 single fruit
        bool idleIsBurst;
    };
    const Row rows[] = {{"bursts wanted, only a single spawner idle", 0.0f, false},
                        {"single wanted, only a volley spawner idle", 0.8f, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SpawnerData idle = row.idleIsBurst ? OneTime({0, 15}, {{-1, 0}, {1, 0}}) : Single({0, 15});
        SpawnerData blocked =
            row.idleIsBurst ? Single({0, 15}) : OneTime({0, 15}, {{-1, 0}, {1, 0}});
        blocked.activeCondition = FruitSpawnner::ActiveCondition::WithTarget;
        spawners = {&MakeSpawnner(idle), &MakeSpawnner(blocked, &fullTrack)};
        FruitSpawnManager& manager = MakeManager(1);
        const std::size_t before = FruitCount();
        // No frame runs in this loop: each pick, launch and finish happens within StartRoutine.
        // The rate is written again for each attempt so that all twenty prefer the type that is
        // blocked.
        for (int attempt = 0; attempt < 20; ++attempt) {
            manager.SetCurrentSpawnRate(row.measured);
            manager.StartRoutine(manager.Spawn());
        }
        // Both kinds here launch exactly one fruit and finish at once.
        EXPECT_EQ(FruitCount() - before, 20u);
        EXPECT_EQ(manager.ElapsedSpawnCount(), 20.0f);
        EXPECT_TRUE(manager.CurrentSpanners().empty());
        for (FruitSpawnner* spawner : spawners) {
            engine.DestroyAtOnce(spawner->Object());
        }
        engine.DestroyAtOnce(manager.Object());
    }
}

TEST_F(FruitSpawnManagerTest, WithNoIdleActiveSpawnerTheAttemptChangesNothing) {
    Cutter& fullTrack = MakeCutter(0, {0, 0}, 4, Cutter::State::Wait);
    AddLongBursts(1);
    SpawnerData blocked = Single({0, 15});
    blocked.activeCondition = FruitSpawnner::ActiveCondition::WithTarget;
    spawners.push_back(&MakeSpawnner(blocked, &fullTrack));
    // A target of 10 allows seven at a time, so the limit isn't what stops the second attempt.
    FruitSpawnManager& manager = MakeManager(10);
    manager.StartRoutine(manager.Spawn());
    ASSERT_TRUE(spawners[0]->Running());
    const std::size_t fruits = FruitCount();

    manager.StartRoutine(manager.Spawn());

    EXPECT_EQ(manager.CurrentSpanners().size(), 1u);
    EXPECT_EQ(FruitCount(), fruits);
    EXPECT_EQ(manager.ElapsedSpawnCount(), 0.0f);
}

TEST_F(FruitSpawnManagerTest, CountsWhatEachTaskLaunchesAfterItWasPicked) {
    struct Row {
        const char* name;
        SpawnerData spawner;
    };
    const Row rows[] = {
        {"a burst of 4 adds 3: its first fruit flies before anyone listens",
         Continues({0, 15}, {4, 5}, {0.1f, 0.1f})},
        {"a volley adds all its fruit",
         OneTime({0, 15}, {{-3, 0}, {-1, 0}, {1, 0}, {3, 0}, {4, 0}})},
        {"a volley from one point adds nothing", OneTime({0, 15}, {{0, 0}})},
        {"a single fruit adds 1", Single({0, 15})},
    };
    const float expected[] = {3, -1, 0, 1};  // -1: whatever the volley launched
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        spawners = {&MakeSpawnner(rows[i].spawner)};
        // No target: the manager's own frames start nothing.
        FruitSpawnManager& manager = MakeManager(0);
        const std::size_t before = FruitCount();
        manager.StartRoutine(manager.Spawn());
        // Three pauses of 0.1 s, each ending on a frame at 0.125 s, take 0.375 s in all. Thirty
        // frames are 1.875 s, enough for that yet short of the five seconds after which the count
        // would reset.
        for (int frame = 0; frame < 30 && !manager.CurrentSpanners().empty(); ++frame) {
            Run(1, kExactFrame);
        }
        EXPECT_TRUE(manager.CurrentSpanners().empty());
        EXPECT_FALSE(spawners[0]->Running());
        const float launched = static_cast<float>(FruitCount() - before);
        EXPECT_EQ(manager.ElapsedSpawnCount(), expected[i] < 0 ? launched : expected[i]);
        // Five points give two to four fruit, so this rules out a match of zero with zero.
        if (expected[i] < 0) {
            EXPECT_GE(launched, 2.0f);
        }
        engine.DestroyAtOnce(spawners[0]->Object());
        engine.DestroyAtOnce(manager.Object());
    }
}

TEST_F(FruitSpawnManagerTest, MeasuresTheRateOverFiveSecondWindows) {
    spawners = {&MakeSpawnner(Single({0, 15}))};
    FruitSpawnManager& manager = MakeManager(0);
    manager.StartRoutine(manager.Spawn());
    ASSERT_EQ(manager.ElapsedSpawnCount(), 1.0f);

    Run(1, kExactFrame);
    EXPECT_EQ(manager.CurrentSpawnRate(), 0.0f) << "the first tenth of a second keeps the value";
    // Two frames make 0.125 s, past the first tenth, so one fruit gives a rate of 8.
    Run(1, kExactFrame);
    EXPECT_EQ(manager.CurrentSpawnRate(), 1.0f / 0.125f);
    // Eighty frames in total come to exactly 5 s, where the window is still open. The frame after
    // it takes the final rate, then resets time and count.
    Run(78, kExactFrame);  // 5 s
    EXPECT_EQ(manager.CurrentSpawnRate(), 1.0f / 5.0f);
    Run(1, kExactFrame);
    EXPECT_EQ(manager.CurrentSpawnRate(), 1.0f / 5.0625f) << "the window closes";
    EXPECT_EQ(manager.ElapsedSpawnRateTime(), 0.0f);
    EXPECT_EQ(manager.ElapsedSpawnCount(), 0.0f);
    Run(1, kExactFrame);
    EXPECT_EQ(manager.CurrentSpawnRate(), 1.0f / 5.0625f);
    // Second frame of the new window: 0.125 s with nothing counted, so the old rate gives way to
    // 0.
    Run(1, kExactFrame);
    EXPECT_EQ(manager.CurrentSpawnRate(), 0.0f);
}

TEST_F(FruitSpawnManagerTest, GivesEverySpawnerItsTemplatesAndTheSceneCutters) {
    Cutter& working = MakeCutter(0, {0, 0}, 4);
    working.SetEnabled(true);
    Cutter& off = MakeCutter(1, {0, 3}, 4);
    off.SetEnabled(true);
    off.SetActive(false);
    spawners = {&MakeSpawnner(Single({0, 15})), &MakeSpawnner(Single({0, 15}))};
    // Emptied so that a template found later must have come from the manager.
    spawners[0]->SetFruitTemplates({});
    // No frame runs before the checks, so templates and provider must be handed over while the
    // manager is instantiated.
    MakeManager(1);
    for (FruitSpawnner* spawner : spawners) {
        ASSERT_EQ(spawner->FruitTemplates().size(), 1u);
        ASSERT_TRUE(spawner->CutterProvider());
        EXPECT_EQ(spawner->CutterProvider()(), std::vector<Cutter*>{&working});
    }
    off.SetActive(true);
    EXPECT_EQ(spawners[0]->CutterProvider()().size(), 2u) << "looked up afresh";
}

}  // namespace
}  // namespace slicefall::fruit_test
