/*
 * Tests how a spawner picks a launch point and a track, solves a velocity, and reports its fruit
 * through a SpanTask. The geometry tests ask for velocities directly and check where the parabola
 * crosses the track, with one test flying real fruit to confirm the sums. Spawn may launch and
 * announce before it returns, so tests that need each announcement make the task themselves,
 * subscribe, and then start the routine. Launches vary from one call to the next, so many tests
 * repeat them and check ranges or the set of results seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "game/playfield/common/AutoCameraSizer.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/playfield/spawning/SpanTask.h"
#include "game/playfield/spawning/SpawnScene.h"

namespace slicefall::fruit_test {
namespace {

using Placement = FruitSpawnner::PointPlacement;
using State = Cutter::State;

class FruitSpawnnerTest : public SpawnScene {
  protected:
    // Read by the provider on each call, so a test may change it after the spawner is set up.
    std::vector<Cutter*> cutters;

    FruitSpawnner& Provided(FruitSpawnner& spawner) {
        spawner.SetCutterProvider([this] { return cutters; });
        return spawner;
    }

    std::vector<Fruit*> Fruits() const { return engine.FindAll<Fruit>(); }

    // The far third of a track as seen from x.
    static std::pair<float, float> FarThird(const Cutter& cutter, float fromX) {
        const float x = cutter.GetTransform().Position().x;
        const float w = cutter.Width();
        const float left = x - w / 2;
        const float right = x + w / 2;
        // The end further from fromX wins. For a track from -3 to 3 seen from 4 the distances are
        // 7 and 1, giving {-3, -1}; seen from 0 they tie, and the strict comparison gives the
        // right third, {1, 3}.
        if (std::fabs(left - fromX) > std::fabs(right - fromX)) {
            return {left, left + w / 3};
        }
        return {right - w / 3, right};
    }

    // Follows the parabola to the track's height and asks whether it crosses within the far third.
    // A launch that never gets there has no crossing and counts as a miss.
    static bool LandsIn(Vector2 start, Vector2 velocity, const Cutter& cutter,
                        double tolerance = 1e-3) {
        const auto x = CrossingX(start, velocity, cutter.GetTransform().Position().y);
        const auto [from, to] = FarThird(cutter, start.x);
        return x && *x >= from - tolerance && *x <= to + tolerance;
    }
};

TEST_F(FruitSpawnnerTest, SingleTaskHoldsOneFruitAndIsDoneWhenSpawnReturns) {
    cutters = {&MakeCutter(0, {0, 0}, 5)};
    // The point's offset adds to the spawner's position: (-2, 12) + (0.5, 1) = (-1.5, 13).
    FruitSpawnner& spawner = Provided(MakeSpawnner(Single({-2, 12}, {{0.5f, 1}})));

    const auto task = spawner.Spawn();

    EXPECT_TRUE(task->IsCompleted());
    EXPECT_FALSE(spawner.Running());
    EXPECT_EQ(spawner.CurrentSpanTask(), nullptr);
    ASSERT_EQ(task->Count(), 1u);
    Fruit* fruit = task->Fruits()[0].Get();
    ASSERT_EQ(Fruits(), std::vector<Fruit*>{fruit});
    EXPECT_TRUE(fruit->Object().HasTag("Fruit"));
    EXPECT_EQ(fruit->GetTransform().Position().XY(), Vector2(-1.5f, 13));
    EXPECT_EQ(fruit->GetTransform().Rotation(), Quaternion::Identity());
    const float spin = fruit->Rigid()->AngularVelocity();
    EXPECT_GE(spin, -30.0f);
    EXPECT_LE(spin, 30.0f);
    EXPECT_TRUE(LandsIn({-1.5f, 13}, fruit->Rigid()->Velocity(), *cutters[0]));
}

TEST_F(FruitSpawnnerTest, OneTimeVolleyTakesFromHalfThePointsToAllButOne) {
    struct Row {
        int points;
        std::set<std::size_t> counts;
    };
    // The lower bound is half the points rounded down, the upper one less than all: 5 gives 2 to
    // 4, 2 gives just 1, and 1 gives 0, a volley with no fruit.
    const Row rows[] = {{1, {0}}, {2, {1}}, {5, {2, 3, 4}}};
    cutters = {&MakeCutter(0, {0, 0}, 5)};
    for (const Row& row : rows) {
        SCOPED_TRACE("points " + std::to_string(row.points));
        std::vector<Vector2> offsets;
        for (int i = 0; i < row.points; ++i) {
            offsets.push_back({static_cast<float>(i) - 2.0f, 0.0f});
        }
        FruitSpawnner& spawner = Provided(MakeSpawnner(OneTime({0, 15}, offsets)));
        std::set<std::size_t> seen;
        // Every count listed must turn up. If the three counts for five points are equally likely,
        // forty tries miss one about 3 times in ten million.
        for (int attempt = 0; attempt < 40; ++attempt) {
            const std::size_t before = Fruits().size();
            const auto task = spawner.Spawn();
            EXPECT_TRUE(task->IsCompleted());
            EXPECT_FALSE(spawner.Running());
            seen.insert(task->Count());
            std::set<float> xs;
            for (const Ref<Fruit>& fruit : task->Fruits()) {
                xs.insert(fruit->GetTransform().Position().x);
            }
            EXPECT_EQ(xs.size(), task->Count()) << "a point was used twice";
            EXPECT_EQ(Fruits().size() - before, task->Count());
        }
        EXPECT_EQ(seen, row.counts);
        engine.Destroy(spawner.Object());
        Run(1);
    }
}

TEST_F(FruitSpawnnerTest, OneTimeVolleyIsAnnouncedOnlyOnceEveryFruitExists) {
    cutters = {&MakeCutter(0, {0, 0}, 5)};
    FruitSpawnner& spawner =
        Provided(MakeSpawnner(OneTime({0, 15}, {{-3, 0}, {-1, 0}, {1, 0}, {3, 0}, {4, 0}})));
    std::vector<std::size_t> inScene;
    // The spawner's own first step announces before Spawn returns, so watch the launches.
    const auto task = std::make_shared<SpanTask>();
    // Records the scene's fruit at the moment of each announcement. Three fruit must give {3, 3,
    // 3}; announcing each as it is made would give {1, 2, 3}.
    task->Spawnned().Subscribe(
        [&](SpanTask&, Fruit&) { inScene.push_back(engine.FindAll<Fruit>().size()); });
    // Does by hand what a call to Spawn would leave no room for: the subscriber is in place before
    // the first step runs.
    spawner.SetCurrentSpanTask(task);
    spawner.StartRoutine(spawner.SpawnEnumerator(task));

    ASSERT_GE(task->Count(), 2u);
    EXPECT_EQ(inScene, std::vector<std::size_t>(task->Count(), task->Count()));
    EXPECT_TRUE(task->IsCompleted());
}

TEST_F(FruitSpawnnerTest, ContinuesBurstFollowsOnePathWithPausesBetweenFruit) {
    cutters = {&MakeCutter(0, {0, 0}, 5)};
    FruitSpawnner& spawner = Provided(
        MakeSpawnner(Continues({0, 15}, {2, 5}, {0.25f, 0.5f}, {{-3, 0}, {0, 0}, {3, 0}})));
    std::set<std::size_t> counts;
    for (int burst = 0; burst < 30; ++burst) {
        // Copied at the announcement, before physics can move the fruit, so that the launches of
        // one burst can be compared exactly.
        struct Launch {
            double time;
            Vector2 position;
            Vector2 velocity;
            float spin;
        };
        std::vector<Launch> launches;
        const auto task = std::make_shared<SpanTask>();
        task->Spawnned().Subscribe([&](SpanTask&, Fruit& fruit) {
            launches.push_back({engine.GetTime().GameTime(), fruit.GetTransform().Position().XY(),
                                fruit.Rigid()->Velocity(), fruit.Rigid()->AngularVelocity()});
        });
        spawner.SetCurrentSpanTask(task);
        spawner.StartRoutine(spawner.SpawnEnumerator(task));
        // The longest burst has four fruit and three pauses of at most 0.5625 s, about 1.7 s. Two
        // hundred frames are 12.5 s, so the limit just keeps a stuck routine from hanging the
        // test.
        for (int frame = 0; frame < 200 && !task->IsCompleted(); ++frame) {
            Run(1, kExactFrame);
        }
        ASSERT_TRUE(task->IsCompleted());
        EXPECT_FALSE(spawner.Running());
        counts.insert(task->Count());
        ASSERT_EQ(launches.size(), task->Count());
        for (std::size_t i = 1; i < launches.size(); ++i) {
            EXPECT_EQ(launches[i].position, launches[0].position);
            EXPECT_EQ(launches[i].velocity, launches[0].velocity);
            EXPECT_EQ(launches[i].spin, launches[0].spin);
            const double pause = launches[i].time - launches[i - 1].time;
            EXPECT_GE(pause, 0.25 - 1e-6);
            // A wait ends on a frame, so a pause may overrun its drawn length by up to one frame.
            EXPECT_LE(pause, 0.5 + kExactFrame + 1e-6);
        }
    }
    // The upper count of 5 is exclusive, so bursts of 2 to 4 fruit are all that may appear, and
    // thirty bursts are expected to show each.
    EXPECT_EQ(counts, (std::set<std::size_t>{2, 3, 4}));
}

TEST_F(FruitSpawnnerTest, ContinuesBurstOfOneIsDoneAtOnce) {
    cutters = {&MakeCutter(0, {0, 0}, 5)};
    // Equal bounds still mean one fruit, though the upper count is otherwise exclusive. Pauses
    // fall between fruit, so the 1 s pause never comes and the task ends inside Spawn.
    FruitSpawnner& spawner = Provided(MakeSpawnner(Continues({0, 15}, {1, 1}, {1, 1})));
    const auto task = spawner.Spawn();
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(task->Count(), 1u);
    EXPECT_FALSE(spawner.Running());
}

TEST_F(FruitSpawnnerTest, WithoutPointsItLaunchesFromItsOwnPosition) {
    cutters = {&MakeCutter(0, {0, 0}, 5)};
    FruitSpawnner& spawner = Provided(MakeSpawnner(Single({1.5f, 9})));
    EXPECT_EQ(spawner.PointCount(), 1u);
    const auto task = spawner.Spawn();
    ASSERT_EQ(task->Count(), 1u);
    EXPECT_EQ(task->Fruits()[0]->GetTransform().Position().XY(), Vector2(1.5f, 9));
}

TEST_F(FruitSpawnnerTest, PlacementIsTopInsideTheScreenSpanEdgesIncluded) {
    struct Row {
        float x;
        Placement placement;
    };
    const Row rows[] = {{-5.0f, Placement::Top},   {5.0f, Placement::Top},
                        {0.0f, Placement::Top},    {-5.001f, Placement::Side},
                        {5.001f, Placement::Side}, {7.0f, Placement::Side}};
    FruitSpawnner& spawner = MakeSpawnner(Single({0, 0}));
    SceneObject& point = engine.CreateObject("Point");
    for (const Row& row : rows) {
        // Well above the view, whose top edge is at 7.5 + 10 = 17.5: x alone decides the
        // placement.
        point.GetTransform().SetPosition({row.x, 30.0f, 0.0f});
        EXPECT_EQ(spawner.GetSpawnnerPlacement(point.GetTransform()), row.placement) << row.x;
    }
}

// A window wider than a phone shows the side spawners too; they still throw, as the span
// is the width the camera was sized to keep, around the camera.
TEST_F(FruitSpawnnerTest, PlacementInAWideWindowFollowsTheFittedWidthNotTheScreen) {
    Screen::Of(engine) = Screen{2000, 1000};
    // The fixture's camera gives up the tag so that Main finds the one made below.
    Camera::Main(engine)->Object().SetTag("");
    const Template wide{"Wide Camera", [](SceneObject& object) {
                            object.SetTag(Camera::MAIN_CAMERA_TAG);
                            object.AddBehaviour<Camera>();
                            auto& sizer = object.AddBehaviour<AutoCameraSizer>();
                            sizer.SetMode(AutoCameraSizer::Mode::HorizontalFit);
                            // The size is the width to keep, 10 units, while the minimum height of
                            // 20 makes the 2:1 window show 40 units across.
                            sizer.SetSize(10.0f);
                            sizer.SetMinHeight(20.0f);
                        }};
    engine.Instantiate(wide, nullptr, {1.0f, 7.5f, -10.0f});
    // The screen shows x from -19 to 21; the fitted width spans -4 to 6.
    ASSERT_LT(Camera::Main(engine)->WorldToScreen({15.0f, 7.5f, 0.0f}).x, 2000.0f);
    struct Row {
        float x;
        Placement placement;
    };
    const Row rows[] = {{-4.0f, Placement::Top},   {6.0f, Placement::Top},
                        {1.0f, Placement::Top},    {-4.001f, Placement::Side},
                        {6.001f, Placement::Side}, {15.0f, Placement::Side}};
    FruitSpawnner& spawner = MakeSpawnner(Single({0, 0}));
    SceneObject& point = engine.CreateObject("Point");
    for (const Row& row : rows) {
        point.GetTransform().SetPosition({row.x, 30.0f, 0.0f});
        EXPECT_EQ(spawner.GetSpawnnerPlacement(point.GetTransform()), row.placement) << row.x;
    }
}

// Every drop and throw must cross the track's height over the far third of the track. The
// drops come from above, so the fall time is the positive root of the two.
TEST_F(FruitSpawnnerTest, LaunchesCrossTheFarThirdOfTheTrack) {
    struct Row {
        const char* name;
        Vector2 start;
        Vector2 cutter;
        float width;
        float thirdFrom;
        float thirdTo;
        Placement placement;
    };
    // In the first row, a drop from height 10 at 2 units a second downward takes (sqrt(4 + 2 *
    // 9.81 * 10) - 2) / 9.81, about 1.24 s, so reaching x from 1 to 3 needs a sideways speed of
    // about 0.81 to 2.42.
    const Row rows[] = {
        {"drop from above the centre aims right", {0, 10}, {0, 0}, 6, 1, 3, Placement::Top},
        {"drop from the left end aims right", {-2, 10}, {1, 3}, 6, 2, 4, Placement::Top},
        {"drop from the right aims left", {4, 12}, {0, 0}, 6, -3, -1, Placement::Top},
        {"throw from the right aims left", {7, 10}, {0, 0}, 6, -3, -1, Placement::Side},
        {"throw from the left aims right",
         {-7, 12},
         {1, 3},
         5.5f,
         3.75f - 5.5f / 3,
         3.75f,
         Placement::Side},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Cutter& cutter = MakeCutter(0, row.cutter, row.width);
        FruitSpawnner& spawner = MakeSpawnner(Single(row.start));
        ASSERT_EQ(spawner.GetSpawnnerPlacement(spawner.GetTransform()), row.placement);
        // Checks the helper against thirds worked out by hand, since LandsIn relies on it for the
        // verdict below.
        EXPECT_EQ(FarThird(cutter, row.start.x), std::make_pair(row.thirdFrom, row.thirdTo));
        for (int i = 0; i < 30; ++i) {
            const Vector2 v = spawner.GetVelocityForCutter(spawner.GetTransform(), cutter);
            EXPECT_TRUE(LandsIn(row.start, v, cutter)) << v.x << ", " << v.y;
            if (row.placement == Placement::Top) {
                EXPECT_GE(v.y, -3.0f);
                EXPECT_LE(v.y, -1.0f);
            }
        }
        engine.DestroyAtOnce(cutter.Object());
        engine.DestroyAtOnce(spawner.Object());
    }
}

// The same under real physics: the fruit's own flight reaches the track.
TEST_F(FruitSpawnnerTest, LaunchedFruitFliesIntoTheTrackUnderRealPhysics) {
    struct Row {
        const char* name;
        Vector2 start;
    };
    const Row rows[] = {{"drop", {2, 14}}, {"throw", {-6.5f, 14}}};
    Cutter& cutter = MakeCutter(2, {1, 6}, 5.5f);
    cutters = {&cutter};
    // The track runs from 1 - 2.75 = -1.75 to 3.75, so its right third starts at about 1.92 and
    // its left third ends at about 0.08.
    const auto [from, to] = std::make_pair(1.0f + 2.75f - 5.5f / 3, 3.75f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FruitSpawnner& spawner = Provided(MakeSpawnner(Single(row.start)));
        for (int attempt = 0; attempt < 5; ++attempt) {
            const auto task = spawner.Spawn();
            Ref<Fruit> fruit = task->Fruits().at(0);
            const bool fromLeft = row.start.x < 0;
            // The throw from the left aims at the right third, the drop at the left one.
            const float lo = fromLeft ? from : -1.75f;
            const float hi = fromLeft ? to : -1.75f + 5.5f / 3;
            Vector2 previous = fruit->Rigid()->Position();
            std::optional<float> crossedAt;
            for (int frame = 0; frame < 600 && !crossedAt; ++frame) {
                Run(1);
                const Vector2 now = fruit->Rigid()->Position();
                // The first frame that ends below the track's height after starting at or above
                // it. The crossing is taken on the straight line between the two positions: from
                // 6.1 to 5.9 the share is 0.5.
                if (previous.y >= 6.0f && now.y < 6.0f) {
                    const float share = (previous.y - 6.0f) / (previous.y - now.y);
                    crossedAt = previous.x + (now.x - previous.x) * share;
                }
                previous = now;
            }
            ASSERT_TRUE(crossedAt.has_value());
            // Fixed steps drift a little from the exact parabola.
            EXPECT_GE(*crossedAt, lo - 0.2f);
            EXPECT_LE(*crossedAt, hi + 0.2f);
            engine.DestroyAtOnce(fruit->Object());
        }
        engine.DestroyAtOnce(spawner.Object());
    }
}

TEST_F(FruitSpawnnerTest, SideThrowStraightDownAtTheTrackIsAWeakThrowBackward) {
    // No width and the point's own x: the far third shrinks to x = 7, straight below, leaving no
    // horizontal distance to solve a throw for.
    Cutter& cutter = MakeCutter(0, {7, 0}, 0);
    FruitSpawnner& spawner = MakeSpawnner(Single({7, 10}));
    ASSERT_EQ(spawner.GetSpawnnerPlacement(spawner.GetTransform()), Placement::Side);
    for (int i = 0; i < 30; ++i) {
        const Vector2 v = spawner.GetVelocityForCutter(spawner.GetTransform(), cutter);
        EXPECT_NEAR(v.Magnitude(), 0.5f, 1e-5f);
        double direction = std::atan2(v.y, v.x) * 180.0 / 3.14159265358979;
        // atan2 gives -180 to 180. Moving negatives up by 360 keeps throws to the left in one run:
        // -150 becomes 210, so the elevation reads -30 and not 330.
        direction += direction < 0.0 ? 360.0 : 0.0;
        const double elevation = 180.0 - direction;
        EXPECT_GE(elevation, -30.0 - 1e-3);
        EXPECT_LE(elevation, 59.0 + 1e-3);
        EXPECT_NEAR(elevation, std::round(elevation), 1e-3);
        EXPECT_LT(v.x, 0.0f);
    }
}

TEST_F(FruitSpawnnerTest, AimsAtReadyTracksBelowThePointAndElseAtAnyTrack) {
    // Both tracks at one height on either side, so a launch tells which one it aimed at.
    struct Row {
        const char* name;
        State aState;
        State bState;
        bool bActive;
        float bHeight;
        bool expectB;
    };
    // Seen from x = 7, the far thirds are -4 to about -3.33 for a and 2 to about 2.67 for b, so at
    // equal height no launch can satisfy both.
    const Row rows[] = {
        {"the other waits", State::Idle, State::Wait, true, 0, false},
        {"a cutting track is ready too", State::Cut, State::Wait, true, 0, false},
        {"the other is switched off", State::Idle, State::Idle, false, 0, false},
        {"the other is above the point", State::Idle, State::Idle, true, 12, false},
        {"none ready: any track", State::Wait, State::Wait, true, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Cutter& a = MakeCutter(0, {-3, 0}, 2, row.aState);
        Cutter& b = MakeCutter(1, {3, row.bHeight}, 2, row.bState);
        b.SetActive(row.bActive);
        cutters = {&a, &b};
        FruitSpawnner& spawner = Provided(MakeSpawnner(Single({7, 10})));
        int atA = 0;
        int atB = 0;
        for (int i = 0; i < 40; ++i) {
            const Vector2 v = spawner.GetFruitVelocity(spawner.GetTransform());
            atA += LandsIn({7, 10}, v, a) ? 1 : 0;
            // Counted for b only when a was missed, so the sum of 40 below means each launch hit
            // one of the two.
            atB += !LandsIn({7, 10}, v, a) && LandsIn({7, 10}, v, b) ? 1 : 0;
        }
        EXPECT_EQ(atA + atB, 40);
        if (row.expectB) {
            EXPECT_GT(atA, 0);
            EXPECT_GT(atB, 0);
        } else {
            EXPECT_EQ(atA, 40);
        }
        engine.DestroyAtOnce(a.Object());
        engine.DestroyAtOnce(b.Object());
        engine.DestroyAtOnce(spawner.Object());
    }
}

TEST_F(FruitSpawnnerTest, WithTargetAimsOnlyAtItsTarget) {
    // The target waits while the other track is ready, so the ordinary choice would favour the
    // other; the condition must override that.
    Cutter& target = MakeCutter(0, {-3, 0}, 2, State::Wait);
    Cutter& other = MakeCutter(1, {3, 0}, 2, State::Idle);
    cutters = {&target, &other};
    SpawnerData targeted = Single({7, 10});
    targeted.activeCondition = FruitSpawnner::ActiveCondition::WithTarget;
    FruitSpawnner& spawner = Provided(MakeSpawnner(targeted, &target));
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(LandsIn({7, 10}, spawner.GetFruitVelocity(spawner.GetTransform()), target));
    }
}

TEST_F(FruitSpawnnerTest, WithTargetIsActiveOnlyWhileItsTargetWorks) {
    struct Row {
        bool targetActive;
        State state;
        bool active;
    };
    const Row rows[] = {{true, State::Idle, true},
                        {true, State::Cut, true},
                        {true, State::Wait, false},
                        {false, State::Idle, false}};
    Cutter& target = MakeCutter(0, {0, 0}, 4);
    SpawnerData targeted = Single({7, 10});
    targeted.activeCondition = FruitSpawnner::ActiveCondition::WithTarget;
    FruitSpawnner& spawner = MakeSpawnner(targeted, &target);
    for (const Row& row : rows) {
        target.SetActive(row.targetActive);
        target.SetCurrentState(row.state);
        EXPECT_EQ(spawner.Active(), row.active)
            << row.targetActive << " " << static_cast<int>(row.state);
    }
    engine.DestroyAtOnce(target.Object());
    EXPECT_FALSE(spawner.Active()) << "a target that is gone";
    EXPECT_TRUE(MakeSpawnner(Single({7, 10})).Active());
}

// Nothing to aim at must still launch (the fruit just falls) and end the task.
TEST_F(FruitSpawnnerTest, WithNothingToAimAtTheFruitFallsAndTheTaskEnds) {
    struct Row {
        const char* name;
        Vector2 start;
        std::vector<Vector2> tracks;
        bool provider;
    };
    // In the first row a drop starts downward at 3 at most, so the discriminant is at most 9 - 2 *
    // 9.81 * 3, below zero. In the second the height difference is 0, so the fall time is 0 and no
    // sideways speed can be derived from it.
    const Row rows[] = {
        {"drop toward a track above the point: no real root", {0, 5}, {{0, 8}}, true},
        {"drop toward a track at the point's height", {0, 5}, {{0, 5}}, true},
        {"the provider has no tracks", {0, 5}, {}, true},
        {"no provider", {0, 5}, {{0, 0}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cutters.clear();
        for (const Vector2& track : row.tracks) {
            cutters.push_back(&MakeCutter(0, track, 4));
        }
        FruitSpawnner& spawner = MakeSpawnner(Single(row.start));
        if (row.provider) {
            Provided(spawner);
        }
        const auto task = spawner.Spawn();
        EXPECT_TRUE(task->IsCompleted());
        EXPECT_FALSE(spawner.Running());
        ASSERT_EQ(task->Count(), 1u);
        // This is the launch velocity itself, as no frame has run for gravity to act.
        EXPECT_EQ(task->Fruits()[0]->Rigid()->Velocity(), Vector2::Zero());
        for (Cutter* cutter : cutters) {
            engine.DestroyAtOnce(cutter->Object());
        }
        engine.DestroyAtOnce(spawner.Object());
    }
    // Finding no aim is an ordinary outcome, so none of the rows may log an error.
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(FruitSpawnnerTest, AStoppedOrFailingSpawnStillEndsItsTask) {
    cutters = {&MakeCutter(0, {0, 0}, 5)};
    // Three fruit with pauses of 10 s, so the task is still open when Spawn returns after the
    // first.
    FruitSpawnner& burst = Provided(MakeSpawnner(Continues({0, 15}, {3, 4}, {10, 10})));
    const auto task = burst.Spawn();
    ASSERT_FALSE(task->IsCompleted());
    ASSERT_TRUE(burst.Running());
    // Switching the object off cuts the routine short. The task must still complete, or whoever
    // waits on it would wait for ever.
    burst.Object().SetActive(false);
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_FALSE(burst.Running());
    EXPECT_EQ(task->Count(), 1u);

    const auto offTask = burst.Spawn();
    EXPECT_TRUE(offTask->IsCompleted()) << "a switched-off spawner cannot run";
    EXPECT_EQ(offTask->Count(), 0u);

    FruitSpawnner& empty = Provided(MakeSpawnner(Single({0, 15})));
    // With no templates the launch fails. The error is logged instead of thrown out of Spawn, and
    // the task ends all the same.
    empty.SetFruitTemplates({});
    const auto failed = empty.Spawn();
    EXPECT_TRUE(failed->IsCompleted());
    EXPECT_FALSE(empty.Running());
    // Exactly one, from the failed launch: the stopped burst and the refused spawn log nothing.
    EXPECT_EQ(ErrorCount(), 1u);
}

TEST(SpanTaskTest, CompletesOnceAndAnnouncesEveryLaunch) {
    Engine engine;
    auto& fruit = engine.CreateObject("Fruit").AddBehaviour<Fruit>();
    SpanTask task;
    int completed = 0;
    std::vector<Fruit*> announced;
    task.Completed().Subscribe([&](SpanTask& done) {
        EXPECT_EQ(&done, &task);
        ++completed;
    });
    task.Spawnned().Subscribe([&](SpanTask&, Fruit& launched) {
        // Count runs one ahead of the announced list: on the first call it is 1 while the list is
        // empty.
        EXPECT_EQ(task.Count(), announced.size() + 1) << "added before the announcement";
        announced.push_back(&launched);
    });

    task.OnSpawn(fruit);
    task.OnSpawn(fruit);
    EXPECT_TRUE(task.KeepWaiting());
    task.Complete();
    task.Complete();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(task.KeepWaiting());
    // Complete ignores a repeat, but the setter announces whenever it is given true, so the tally
    // rises from 1 to 2 on a task that has already finished.
    task.SetIsCompleted(true);
    EXPECT_EQ(completed, 2) << "every write of true announces";
    EXPECT_EQ(announced, (std::vector<Fruit*>{&fruit, &fruit}));
    EXPECT_EQ(task.Count(), 2u);
}

}  // namespace
}  // namespace slicefall::fruit_test
