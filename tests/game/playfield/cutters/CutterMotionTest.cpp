/*
 * Checks how a cutter chooses fruit, drives its blade and fills its balance. Most tests hand fruit
 * over directly through FruitEnteredZone or HandleOnCutFruit and then read the state, target and
 * velocity; the last two let fruit fall through the physics world instead. State changes such as
 * Wait to Idle happen in the frame step, so a Run(1) often stands between an action and its check.
 */
#include <cmath>

#include "CutterFixture.h"
#include "engine/physics/Collider.h"

namespace slicefall::testing {
namespace {

class CutterMotion : public CutterFixture {};

TEST_F(CutterMotion, PredictionUsesTheLaterRootAndKnowsWhatItCanReach) {
    // Blade at x = 0, height 0, speed 4.5; gravity -10. A fruit resting at height 5 crosses
    // after 1 s (t1 = -1 is negative, so t2 is used).
    Cutter& cutter = MakeCutter(0, {0, 0}, 20, 4.5f, 1, 100);
    struct Row {
        Vector2 position;
        Vector2 velocity;
        bool reachable;
        float velocityOut;
        float distance;
    };
    // The velocity is signed and covers the gap in the time left: landing at x = 2 with the blade
    // at 0 and 1 s to go gives 2 / 1 = 2. It is capped at the cutter's speed, while the distance
    // stays unsigned and uncapped, so the third row reports 8.
    const Row rows[] = {
        {{2, 5}, {0, 0}, true, 2.0f, 2.0f},
        {{-2, 5}, {1, 0}, true, -1.0f, 1.0f},   // drifts right by 1 before it arrives
        {{-8, 5}, {0, 0}, false, -4.5f, 8.0f},  // too far in 1 s: full speed toward it
        {{4.5f, 5}, {0, 0}, true, 4.5f, 4.5f},  // exactly reachable
    };
    for (const Row& row : rows) {
        Fruit& fruit = MakeFruit(row.position, row.velocity);
        float velocity = 0;
        float distance = 0;
        EXPECT_EQ(cutter.TargetToFruit(fruit, velocity, distance), row.reachable);
        EXPECT_NEAR(velocity, row.velocityOut, 1e-4f);
        EXPECT_NEAR(distance, row.distance, 1e-4f);
        // Removed at once so that the next row is tested with one fruit in the world.
        engine.DestroyAtOnce(fruit.Object());
    }
}

TEST_F(CutterMotion, TheFirstReachableFruitInEntryOrderWinsElseTheNearest) {
    struct Row {
        const char* name;
        Vector2 a;
        Vector2 b;
        const char* target;  // "A" or "B"
    };
    const Row rows[] = {
        {"A out of reach, B reachable", {-9, 5}, {1, 5}, "B"},
        {"neither reachable: the nearer", {-9, 5}, {8, 5}, "B"},
        {"neither reachable, equal: the first", {-9, 5}, {9, 5}, "A"},
    };
    for (const Row& row : rows) {
        Cutter& cutter = MakeCutter(0, {0, 0}, 20, 4.5f, 1, 100);
        // A current target keeps both waiting in the list, as in play.
        Fruit& busy = MakeFruit({0, 5}, {0, 0});
        // With no target yet, the cutter takes an entering fruit immediately, so this one never
        // joins the waiting list.
        cutter.FruitEnteredZone(busy);
        Fruit& a = MakeFruit(row.a, {0, 0});
        Fruit& b = MakeFruit(row.b, {0, 0});
        cutter.FruitEnteredZone(a);
        cutter.FruitEnteredZone(b);
        EXPECT_EQ(cutter.FieldFruitCount(), 2u) << row.name;
        // Cutting the target only clears it and returns to Idle. The next choice is a separate
        // call, which lets the test look at the state in between.
        cutter.FruitOnCut(busy);
        EXPECT_EQ(cutter.CurrentState(), Cutter::State::Idle);
        cutter.UpdateTheTargetFruitIfCan();
        Fruit* expected = std::string(row.target) == "A" ? &a : &b;
        EXPECT_EQ(cutter.TargetFruit(), expected) << row.name;
        EXPECT_EQ(cutter.CurrentState(), Cutter::State::Cut) << row.name;
        // Choosing empties the whole list: the fruit that lost is dropped too and does not wait
        // for another turn.
        EXPECT_EQ(cutter.FieldFruitCount(), 0u) << row.name;
        engine.DestroyAtOnce(cutter.Object());
        for (Fruit* fruit : {&busy, &a, &b}) {
            engine.DestroyAtOnce(fruit->Object());
        }
    }
}

TEST_F(CutterMotion, AFruitThatNeverReachesTheHeightEndsOnlyThatPass) {
    Cutter& cutter = MakeCutter(0, {0, 0}, 20, 4.5f, 1, 100);
    Run(1);  // Wait -> Idle
    Fruit& busy = MakeFruit({3, 5}, {0, 0});
    cutter.FruitEnteredZone(busy);
    // Below the track and falling: no real crossing. Both wait behind the current target.
    Fruit& below = MakeFruit({1, -1}, {0, -2});
    Fruit& later = MakeFruit({2, 5}, {0, 0});
    cutter.FruitEnteredZone(below);
    cutter.FruitEnteredZone(later);
    cutter.FruitOnCut(busy);

    // Inside the frame step the failure skips the rest of that step: the blade stays put.
    const float bladeBefore = BladeX(cutter);
    Run(1);
    EXPECT_EQ(BladeX(cutter), bladeBefore);
    EXPECT_EQ(cutter.TargetFruit(), nullptr);
    EXPECT_EQ(cutter.FieldFruitCount(), 1u);  // the failing fruit is gone, the later one stays
    EXPECT_FALSE(engine.GetLog().Contains("Exception"));

    // The next pass takes the fruit that was left.
    Run(1);
    EXPECT_EQ(cutter.TargetFruit(), &later);
    EXPECT_NE(BladeX(cutter), bladeBefore);
}

// A track of width 4 centred on x = 1 runs from -1 to 3. Speed 11 idles at 11 - 3 = 8, so the
// blade moves about 0.13 in a frame, which is why the turning points are allowed to be 0.2 off. In
// 4 s it travels about 32 units, some 8 crossings, well above the 4 reversals asked for.
TEST_F(CutterMotion, TheBladeBouncesAndStaysOnTheTrack) {
    Cutter& cutter = MakeCutter(0, {1, 0}, 4, 11, 1, 100);
    float lowest = 1e9f;
    float highest = -1e9f;
    int reversals = 0;
    float lastVelocity = 0;
    for (int i = 0; i < 240; ++i) {
        Run(1);
        lowest = std::min(lowest, BladeX(cutter));
        highest = std::max(highest, BladeX(cutter));
        // A reversal is a change of sign. The test for zero keeps the start from rest out of the
        // count.
        reversals += (cutter.Velocity() > 0) != (lastVelocity > 0) && lastVelocity != 0;
        lastVelocity = cutter.Velocity();
    }
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LE(highest, 3.0f);
    EXPECT_NEAR(lowest, -1.0f, 0.2f);
    EXPECT_NEAR(highest, 3.0f, 0.2f);
    EXPECT_GE(reversals, 4);
}

TEST_F(CutterMotion, IdleSpeedAndTheTapBoost) {
    // The ends of this track are 20 units away, too far to reach in these frames, so no bounce can
    // flip the sign of the velocities checked below.
    Cutter& cutter = MakeCutter(0, {0, 0}, 40, 5, 1, 100);
    Run(2);
    EXPECT_FLOAT_EQ(cutter.Velocity(), 2.0f);  // speed 5 minus 3, right first
    cutter.OnClick();
    EXPECT_TRUE(engine.GetLog().Contains("Clicked"));
    Run(1);
    EXPECT_FLOAT_EQ(cutter.ExtraSpeed(), 8.0f);
    // The boost shows in the velocity one frame after it shows in ExtraSpeed: 5 + 8 - 3 = 10.
    Run(1);
    EXPECT_FLOAT_EQ(cutter.Velocity(), 10.0f);
    Run(30);
    EXPECT_FLOAT_EQ(cutter.ExtraSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(cutter.Velocity(), 2.0f);

    // Below speed 3 the idle speed is negative and the blade jitters in place.
    Cutter& slow = MakeCutter(1, {0, 10}, 40, 2, 1, 100);
    Run(1);
    const float start = BladeX(slow);
    float previous = 0;
    for (int i = 0; i < 6; ++i) {
        Run(1);
        // The first pass has no earlier velocity to compare with.
        if (i > 0) {
            EXPECT_EQ(slow.Velocity(), -previous);
        }
        previous = slow.Velocity();
    }
    // Speed 2 gives 2 - 3 = -1, and the sign flips each frame, so the blade steps about 0.017 to
    // and fro and never drifts away.
    EXPECT_NEAR(BladeX(slow), start, 0.05f);
}

TEST_F(CutterMotion, EarningsFillTheBalanceUpToTheMaximum) {
    Cutter& cutter = MakeCutter(0, {0, 0}, 20, 5, 30, 100);
    Run(1);
    Fruit& fruit = MakeFruit({0, 5}, {0, 0});
    cutter.SetCollectedBalance(80);
    cutter.HandleOnCutFruit(fruit);
    EXPECT_EQ(cutter.CollectedBalance(), 100);  // only the 20 that fit
    // The full balance takes effect in the next frame: the cutter goes to Wait and hides its
    // handle until Collect empties it.
    Run(1);
    EXPECT_EQ(cutter.CurrentState(), Cutter::State::Wait);
    EXPECT_FALSE(cutter.Handle()->Active());
    EXPECT_EQ(cutter.Collect(), 100);
    Run(1);
    EXPECT_EQ(cutter.CurrentState(), Cutter::State::Idle);
    EXPECT_TRUE(cutter.Handle()->Active());

    // 1.5 x 3 books 4.
    Cutter& small = MakeCutter(1, {0, 10}, 20, 5, 3, 100);
    auto records = SystemManager::Properties(engine);
    // Record 1 is EarningsMultiplexer, by the order of the tables in the fixture's constructor.
    // The product 4.5 loses its fraction.
    records[1].value = 1.5f;
    SystemManager::SetProperties(engine, records);
    small.HandleOnCutFruit(fruit);
    EXPECT_EQ(small.CollectedBalance(), 4);
}

TEST_F(CutterMotion, AWaitingCutterStillExaminesFruitAndWaitsAgain) {
    Cutter& cutter = MakeCutter(0, {0, 0}, 20, 5, 1, 10);
    cutter.SetCollectedBalance(10);
    Run(1);
    ASSERT_EQ(cutter.CurrentState(), Cutter::State::Wait);
    Fruit& fruit = MakeFruit({1, 5}, {0, 0});
    // A full cutter still accepts the fruit as its target and enters Cut; the next frame sees the
    // full balance, returns to Wait and drops the target.
    cutter.FruitEnteredZone(fruit);
    EXPECT_EQ(cutter.FieldFruitCount(), 0u);
    EXPECT_EQ(cutter.CurrentState(), Cutter::State::Cut);
    Run(1);
    EXPECT_EQ(cutter.CurrentState(), Cutter::State::Wait);
    EXPECT_EQ(cutter.TargetFruit(), nullptr);
}

TEST_F(CutterMotion, ARealFruitFallsIntoTheZoneAndIsCut) {
    Cutter& cutter = MakeCutter(3, {0, 0}, 6, 6, 7, 100);
    Run(1);
    // Held through a Ref because the fruit is destroyed during the run, and the Ref then tests
    // false. Falling 4 units takes about 0.9 s, so the 90 frames leave time to spare.
    Ref<Fruit> fruit = &MakeFruit({1.5f, 4}, {0, 0});
    int cuts = 0;
    fruit->Cut().Subscribe([&](Fruit&) { ++cuts; });
    Run(90);
    EXPECT_FALSE(fruit);
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(cutter.CollectedBalance(), 7);
    EXPECT_EQ(cutter.TargetFruit(), nullptr);
    EXPECT_EQ(cutter.CurrentState(), Cutter::State::Idle);
}

TEST_F(CutterMotion, TheBladeIgnoresOtherObjectsAndCutsNothingWhileWaiting) {
    Cutter& cutter = MakeCutter(0, {0, 0}, 6, 6, 7, 7);
    Run(1);
    SceneObject& rock = engine.CreateObject("Rock");
    rock.GetTransform().SetPosition({0, 2, 0});
    Fruit& stone = MakeFruit({0, 2}, {0, 0});
    // It is still a Fruit with the same collider, so only the changed tag keeps the blade from
    // cutting it.
    stone.Object().SetTag("Stone");
    Run(60);
    EXPECT_EQ(cutter.CollectedBalance(), 0);
    EXPECT_FALSE(stone.IsDestroying());

    // A balance at its maximum of 7 puts the cutter in Wait, so the properly tagged fruit below
    // must fall past uncut.
    cutter.SetCollectedBalance(7);
    Run(1);
    Ref<Fruit> fruit = &MakeFruit({0, 2}, {0, 0});
    Run(60);
    EXPECT_TRUE(fruit);
    EXPECT_EQ(cutter.CollectedBalance(), 7);
}

}  // namespace
}  // namespace slicefall::testing
