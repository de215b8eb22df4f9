/*
 * Plays the built scene in simulated frames and checks that aimed fruit reaches its track, that
 * flight depends on game time and not on frame length, that launched fruit is accounted for, and
 * that a seed fixes the outcome. The two flight tests turn off the spawn manager and the blades,
 * then call a spawner by hand with a provider that offers a single cutter. Spawn returns a task
 * whose fruit may appear over later frames, so the tests keep stepping and reading its list. The
 * two longer tests leave the scene to run itself and read its totals afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/data/DataFile.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Engine.h"
#include "game/playfield/common/PlayfieldStats.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CutterHandle.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/playfield/spawning/FruitSpawnManager.h"
#include "game/playfield/spawning/FruitSpawnner.h"
#include "game/playfield/spawning/SpanTask.h"
#include "game/progression/PrefManager.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/startup/AutoCollector.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/startup/RunSummary.h"
#include "game/tutorials/TutorialManager.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::RunFrames;
const std::filesystem::path kGameData = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

// Leaves the engine unstepped. Preferences that a test needs, such as the cutter count, are set
// before this call.
void BuildMain(Engine& engine) {
    // Past the tutorials, which would wait for a player.
    TutorialManager::SetHasBasicTutorialCompleted(engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(engine, true);
    MainSceneBuilder::Build(engine, DataFile::Load(kGameData).Root());
}

// Every spawner of the scene, of every kind, launched at every cutter in turn with the blades
// switched off: the fruit must cross that cutter's height inside its track.
TEST(Playfield, LaunchesReachTheTrackTheyAimAt) {
    Engine engine(11);
    PrefManager::SetInt(engine, "ActiveCutterCount", 6);
    BuildMain(engine);
    // With the manager off, the fruit in the air comes from the Spawn calls below, each with a
    // known target.
    engine.FindFirst<FruitSpawnManager>()->SetEnabled(false);
    std::vector<Cutter*> cutters = CuttersSystem::Instance(engine)->ActiveCutters();
    ASSERT_EQ(cutters.size(), 6u);
    for (Cutter* cutter : cutters) {
        cutter->Handle()->SetEnabled(false);
    }
    RunFrames(engine, 1);

    // One fruit and the cutter it was aimed at, with its position after the previous frame. The
    // Ref turns false once the fruit is gone, so the record outlives the fruit and keeps its
    // result.
    struct Flight {
        Ref<Fruit> fruit;
        const Cutter* cutter;
        std::string from;
        float lastY;
        float lastX;
        bool crossedInside = false;
    };
    std::vector<Flight> flights;
    // One frame, following every fruit in the air across its cutter's height.
    auto step = [&] {
        RunFrames(engine, 1);
        for (Flight& flight : flights) {
            if (!flight.fruit || flight.crossedInside) {
                continue;
            }
            const Vector2 p = flight.fruit->Rigid()->Position();
            const float height = flight.cutter->GetTransform().Position().y;
            // The product is zero or negative when the two heights lie on opposite sides of the
            // cutter or one is level with it, whether rising or falling. Unequal heights keep the
            // division below from dividing by zero.
            if ((flight.lastY - height) * (p.y - height) <= 0.0f && flight.lastY != p.y) {
                // Finds x at the crossing on a straight line between the two frames: from (1, 5)
                // to (2, 3) past height 4 the share is 0.5 and x is 1.5.
                const float share = (height - flight.lastY) / (p.y - flight.lastY);
                const float x = flight.lastX + (p.x - flight.lastX) * share;
                const float centre = flight.cutter->GetTransform().Position().x;
                // A crossing outside the track leaves this false and the fruit is still followed,
                // so one that rises past the height outside can yet count on its way down.
                flight.crossedInside = std::abs(x - centre) <= flight.cutter->Width() * 0.5f;
            }
            flight.lastY = p.y;
            flight.lastX = p.x;
        }
    };
    // Counts launches, not fruit. A launch of several fruits adds to two entries, one for its
    // placement and one for burst or volley.
    int kinds[4] = {};  // top drop, side throw, burst, volley
    for (FruitSpawnner* spawner : engine.FindAll<FruitSpawnner>()) {
        const float launchHeight = spawner->GetTransform().Position().y;
        for (Cutter* cutter : cutters) {
            // The game aims only at cutters at or below the launch point (or at a set target).
            const bool targeted = spawner->ConditionTarget() != nullptr;
            if (targeted ? spawner->ConditionTarget() != cutter
                         : cutter->GetTransform().Position().y > launchHeight) {
                continue;
            }
            // The cutter is captured by value because the provider stays with the spawner after
            // this pass of the loop.
            spawner->SetCutterProvider([cutter] { return std::vector<Cutter*>{cutter}; });
            for (int round = 0; round < 4; ++round) {
                std::shared_ptr<SpanTask> task = spawner->Spawn();
                // Index of the first fruit in the task not yet taken up, so repeated calls of
                // follow add each fruit once.
                std::size_t followed = 0;
                auto follow = [&] {
                    for (; followed < task->Fruits().size(); ++followed) {
                        // A fruit already gone is passed over but still counted as followed.
                        if (Fruit* fruit = task->Fruits()[followed].Get()) {
                            const Vector2 p = fruit->Rigid()->Position();
                            flights.push_back(
                                {fruit, cutter,
                                 spawner->Object().Name() +
                                     " v=" + std::to_string(fruit->Rigid()->Velocity().x) + "," +
                                     std::to_string(fruit->Rigid()->Velocity().y),
                                 p.y, p.x});
                        }
                    }
                };
                // Called before the first step so that fruit launched at once is recorded from its
                // starting point.
                follow();
                while (!task->IsCompleted()) {
                    step();
                    follow();
                }
                const bool top = spawner->GetSpawnnerPlacement(spawner->GetTransform()) ==
                                 FruitSpawnner::PointPlacement::Top;
                ++kinds[top ? 0 : 1];
                if (spawner->SpannerCountType() == FruitSpawnner::CountType::Multiple) {
                    ++kinds[spawner->GetMultipleCountData().type ==
                                    FruitSpawnner::MultipleCountData::Type::Continues
                                ? 2
                                : 3];
                }
            }
        }
    }
    // A kind that never launched would otherwise go unnoticed in the overall share of hits.
    for (const int count : kinds) {
        EXPECT_GT(count, 0);
    }
    // Gives the fruit launched last time to come down past its cutter.
    for (int frame = 0; frame < 600; ++frame) {
        step();
    }
    std::string misses;
    for (const Flight& f : flights) {
        if (!f.crossedInside) {
            misses += "\n  " + f.from + " -> cutter " + std::to_string(f.cutter->Index());
        }
    }
    const auto hits = std::count_if(flights.begin(), flights.end(),
                                    [](const Flight& f) { return f.crossedInside; });
    // Keeps the share below meaningful: of 201 flights at least 199 must cross inside, so two may
    // miss.
    ASSERT_GT(flights.size(), 200u);
    EXPECT_GE(static_cast<double>(hits), 0.99 * static_cast<double>(flights.size()))
        << hits << " of " << flights.size() << " crossed inside; missed:" << misses;
}

// Late levels run at time scale 3: at 15 frames a second a fruit still flies as it does at 60
// frames and scale 1, sampled every 0.2 s of game time in the same place, and reaches the kill
// zone after the same game time.
TEST(Playfield, AFruitsFlightTakesTheSameGameTimeAtFifteenFramesAndTimeScaleThree) {
    struct Flight {
        std::vector<Vector2> path;
        // Game time since the launch, ending when the fruit is gone. A value of 30 or more means
        // that the loop gave up.
        double seconds = 0.0;
    };
    // Each call makes its own engine with the same seed, so both runs start from the same launch
    // and differ only in frame length and time scale.
    const auto fly = [](float frame, float scale) {
        Engine engine(5);
        BuildMain(engine);
        engine.FindFirst<FruitSpawnManager>()->SetEnabled(false);
        const std::vector<Cutter*> cutters = CuttersSystem::Instance(engine)->ActiveCutters();
        for (Cutter* cutter : cutters) {
            cutter->Handle()->SetEnabled(false);
        }
        // The level's speed is set every frame; this one holds for the whole of each frame.
        const auto step = [&] {
            engine.GetTime().SetTimeScale(scale);
            RunFrames(engine, 1, frame);
        };
        step();
        FruitSpawnner* spawner = nullptr;
        for (FruitSpawnner* candidate : engine.FindAll<FruitSpawnner>()) {
            // Takes the first match only, so both runs pick the same spawner.
            if (candidate->SpannerCountType() == FruitSpawnner::CountType::Single &&
                candidate->ConditionTarget() == nullptr && spawner == nullptr) {
                spawner = candidate;
            }
        }
        Flight flight;
        if (spawner == nullptr) {
            // The ASSERT macros return without a value and cannot be used in a lambda that returns
            // a Flight, so the failure is recorded and an empty flight returned.
            ADD_FAILURE() << "no spawner of single fruit";
            return flight;
        }
        Cutter* target = cutters.front();
        spawner->SetCutterProvider([target] { return std::vector<Cutter*>{target}; });
        const std::shared_ptr<SpanTask> task = spawner->Spawn();
        const double start = engine.GetTime().GameTime();
        Ref<Fruit> fruit;
        while (flight.seconds < 30.0) {
            step();
            flight.seconds = engine.GetTime().GameTime() - start;
            if (!fruit && !task->Fruits().empty()) {
                fruit = task->Fruits().front();
            }
            // An empty Ref means either not launched yet or already gone. The task's list tells
            // them apart: with no entry the loop waits, with one the flight is over.
            if (!fruit) {
                if (!task->Fruits().empty()) {
                    break;  // launched and gone
                }
                continue;
            }
            // Accepts times within 0.0001 of a multiple of 0.2, and the added 1e-4 lets a time
            // rounded just below one count. That is every 12th frame at 60 a second, and every
            // frame at 15 with scale 3, where a frame lasts 0.2 s.
            if (std::fmod(flight.seconds + 1e-4, 0.2) < 2e-4) {
                flight.path.push_back(fruit->Rigid()->Position());
            }
        }
        return flight;
    };
    const Flight at60 = fly(1.0f / 60.0f, 1.0f);
    const Flight at15 = fly(1.0f / 15.0f, 3.0f);
    ASSERT_GT(at60.path.size(), 5u);
    ASSERT_LT(at60.seconds, 30.0) << "the fruit never left";
    // The slower run notices the end only at steps of 0.2 s, so it may differ by one step.
    EXPECT_NEAR(at15.seconds, at60.seconds, 0.2 + 1e-3);
    ASSERT_GE(at15.path.size(), at60.path.size() - 1);
    // Leaves out the last sample, which the slower run may lack.
    for (std::size_t i = 0; i + 1 < at60.path.size(); ++i) {
        EXPECT_NEAR(at15.path[i].x, at60.path[i].x, 1e-3f) << "sample " << i;
        EXPECT_NEAR(at15.path[i].y, at60.path[i].y, 1e-3f) << "sample " << i;
    }
}

TEST(Playfield, TenHeadlessMinutesCutMostFruitAndLeakNothing) {
    Engine engine(1);
    BuildMain(engine);
    engine.CreateObject("Auto Collector").AddBehaviour<AutoCollector>();
    RunFrames(engine, 1);
    // The screens and the first tile; fruit, slices and effects come and go above that.
    const std::size_t built = engine.ObjectCount();
    // With the frame above this makes 1799, one short of thirty seconds at 60 a second. The level
    // must not be full yet, and must be after two more.
    RunFrames(engine, 30 * 60 - 2);
    EXPECT_LT(SystemManager::LevelProgress(engine), 1.0f);
    RunFrames(engine, 2);
    EXPECT_FLOAT_EQ(SystemManager::LevelProgress(engine), 1.0f);

    std::size_t mostObjects = 0;
    for (int minute = 0; minute < 10; ++minute) {
        RunFrames(engine, 60 * 60);
        mostObjects = std::max(mostObjects, engine.ObjectCount());
    }
    const PlayfieldStats& stats = PlayfieldStats::Of(engine);
    EXPECT_GT(stats.launched, 500);
    EXPECT_GE(static_cast<double>(stats.Cut()), 0.6 * static_cast<double>(stats.launched))
        << stats.Cut() << " of " << stats.launched;
    // Every fruit ends cut, lost to a kill zone, or still in the air.
    EXPECT_EQ(stats.Cut() + stats.lost + static_cast<std::int64_t>(engine.FindAll<Fruit>().size()),
              stats.launched);
    // More than 500 fruits were launched, so even one object left behind by each would break this
    // limit.
    EXPECT_LT(mostObjects - built, 150u);
    EXPECT_GT(ResourceManager::Money(engine), 1000);
}

TEST(Playfield, TheSameSeedPlaysTheSameGame) {
    std::string summaries[2];
    // Each pass creates and destroys its own engine, so state kept outside the engine could show
    // up as a difference between the summaries.
    for (std::string& summary : summaries) {
        Engine engine(5);
        BuildMain(engine);
        engine.CreateObject("Auto Collector").AddBehaviour<AutoCollector>();
        RunFrames(engine, 60 * 60);
        summary = RunSummary::Write(engine, 60 * 60);
    }
    EXPECT_EQ(summaries[0], summaries[1]);
    Engine other(6);
    BuildMain(other);
    RunFrames(other, 60 * 60);
    EXPECT_NE(RunSummary::Write(other, 60 * 60), summaries[0]);
}

}  // namespace
}  // namespace slicefall
