/*
 * Runs small scenes frame by frame and checks where bodies end up and which trigger notifications
 * arrive, in what order and how often. The fixture builds balls and zones whose probes write a
 * line to a shared journal for each enter and exit; a test steps the engine, then compares the
 * lines or those added since a mark. Time matters throughout: a frame's scaled time is cut into
 * fixed steps, and notifications go out after a step, not inside it. Handlers may therefore create
 * or destroy objects, and many tests do so at the most awkward moment. Where two objects hear of
 * one contact, their mutual order is left open.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "support/Frame.h"
#include "support/Journal.h"

namespace slicefall::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// One frame of kFrame at time scale 1 runs exactly one step, so in most tests a frame count is
// also a step count.
constexpr float kStep = PhysicsWorld::FIXED_STEP;
constexpr float kG = 9.81f;

// Writes the trigger notifications its object gets, naming the other collider's object.
class TriggerProbe : public Behaviour {
  public:
    // The journal is kept by reference and has to outlive the probe.
    TriggerProbe(Journal& journal, std::string label)
        : _journal(journal), _label(std::move(label)) {}

    // Optional hooks for a test. They receive the probe itself as well, so a handler can reach its
    // own object without capturing it.
    std::function<void(TriggerProbe&, Collider&)> onEnter;
    std::function<void(TriggerProbe&, Collider&)> onExit;

  protected:
    void OnTriggerEntered(Collider& other) override {
        // The line is written before the hook runs, so the notification is on record even if the
        // hook destroys one of the two objects.
        _journal.Add(_label + ".Enter(" + other.Object().Name() + ")");
        if (onEnter) {
            onEnter(*this, other);
        }
    }
    void OnTriggerLeft(Collider& other) override {
        _journal.Add(_label + ".Exit(" + other.Object().Name() + ")");
        if (onExit) {
            onExit(*this, other);
        }
    }

  private:
    Journal& _journal;
    std::string _label;
};

// Stands in for game code that fails inside a notification.
class ThrowsOnEnter : public Behaviour {
  protected:
    void OnTriggerEntered(Collider&) override { throw std::runtime_error("handler failed"); }
};

// Gives a parameterised test the name from its table row. GoogleTest wants these names unique and
// made of letters, digits and underscores, so the rows have to keep to that.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// Holds one engine with its physics world and the builders for the usual objects. Every probe the
// builders add is labelled with its object's name, so "Ball.Enter(Zone)" reads as the ball hearing
// about the zone.
class Physics : public ::testing::Test {
  protected:
    // Makes a dynamic ball of radius 0.25 that falls unless its gravity scale is changed. The
    // position is a world position, also when a parent is given.
    SceneObject& Ball(const std::string& name, Vector2 at, bool trigger = false,
                      Transform* parent = nullptr) {
        SceneObject& ball = engine.CreateObject(name, parent);
        ball.GetTransform().SetPosition(Vector3(at));
        ball.AddBehaviour<PhysicsBody>();
        auto& collider = ball.AddBehaviour<CircleCollider>();
        collider.SetRadius(0.25f);
        collider.SetIsTrigger(trigger);
        ball.AddBehaviour<TriggerProbe>(journal, name);
        return ball;
    }
    // A still ball that stays where it is put.
    SceneObject& RestingBall(const std::string& name, Vector2 at) {
        SceneObject& ball = Ball(name, at);
        Body(ball).SetGravityScale(0.0f);
        return ball;
    }
    // Makes a box that has no PhysicsBody unless staticBody is set. The size is the full width and
    // height: the default reaches 2 to each side and 0.25 up and down from its centre.
    SceneObject& Zone(const std::string& name, Vector2 at, Vector2 size = {4.0f, 0.5f},
                      bool staticBody = false, bool trigger = true) {
        SceneObject& zone = engine.CreateObject(name);
        zone.GetTransform().SetPosition(Vector3(at));
        if (staticBody) {
            zone.AddBehaviour<PhysicsBody>().SetBodyType(PhysicsBody::Motion::Static);
        }
        auto& box = zone.AddBehaviour<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        zone.AddBehaviour<TriggerProbe>(journal, name);
        return zone;
    }
    // Dereferences without a check, so the object must already have the behaviour. The same holds
    // for Probe below.
    static PhysicsBody& Body(SceneObject& object) { return *object.GetBehaviour<PhysicsBody>(); }
    static TriggerProbe& Probe(SceneObject& object) { return *object.GetBehaviour<TriggerProbe>(); }
    void Run(int frames, float realDelta = kFrame) { RunFrames(engine, frames, realDelta); }
    // Journal lines written since the mark.
    std::vector<std::string> Since(std::size_t mark) const {
        // Lines are only ever appended between mark and call, so the mark is simply the journal's
        // earlier size. Clearing the journal makes an older mark invalid.
        return {journal.lines.begin() + static_cast<std::ptrdiff_t>(mark), journal.lines.end()};
    }

    // Declared before the engine and so destroyed after it, which keeps the probes' references
    // valid while the engine takes its objects down.
    Journal journal;
    Engine engine;
    // The world is made on first use; here it exists from the first frame, as in a scene with
    // bodies.
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
};

// --- Motion -------------------------------------------------------------------------------------

class FreeFall : public Physics, public ::testing::WithParamInterface<float> {};

// Checks position and speed after one second against the textbook curve, for normal, zero and
// double gravity.
TEST_P(FreeFall, FollowsHalfGTSquaredScaledByTheBodysGravityScale) {
    const float scale = GetParam();
    SceneObject& ball = engine.CreateObject("Ball");
    ball.GetTransform().SetPosition({0.0f, 50.0f, 3.0f});
    PhysicsBody& body = ball.AddBehaviour<PhysicsBody>();
    ball.AddBehaviour<CircleCollider>();
    body.SetGravityScale(scale);
    const int frames = 60;
    Run(frames);
    const float t = frames * kStep;
    // The integrator runs half a step's worth of speed ahead of the exact curve.
    const float drop = 50.0f - ball.GetTransform().Position().y;
    // Speed is updated before position, so n steps fall g·h²·n(n+1)/2. For 60 steps at scale 1
    // that is about 4.987 against the exact 4.905; the lead of 0.082 is just what the tolerance
    // allows, plus a millimetre for rounding.
    EXPECT_NEAR(drop, 0.5f * kG * scale * t * t, 0.5f * kG * scale * t * kStep + 1e-3f);
    EXPECT_NEAR(body.Velocity().y, -kG * scale * t, 1e-3f);
    EXPECT_NEAR(body.Position().y, ball.GetTransform().Position().y, 1e-6f);
    // The simulation is flat, and writing the body's position back must leave the depth of the
    // transform alone.
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().z, 3.0f);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(GravityScales, FreeFall, ::testing::Values(1.0f, 0.0f, 2.0f));

// One row of clock settings and the total number of steps they should give over all its frames.
struct StepCase {
    const char* name;
    float timeScale;
    float realDelta;
    int frames;
    std::int64_t steps;
};

class FixedSteps : public Physics, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, RunAsManyStepsOfGameTimeAsAreDue) {
    const StepCase& c = GetParam();
    engine.GetTime().SetTimeScale(c.timeScale);
    Run(c.frames, c.realDelta);
    EXPECT_EQ(physics.StepCount(), c.steps);
}

// Two rows by number: a 15 fps frame at scale 3 holds 0.2 s of game time, which is 12 steps of
// 1/60 s. A frame of 0.1 s at scale 10 asks for a full second, 60 steps, and stops at the cap.
const StepCase kStepCases[] = {
    {"one_per_frame_at_scale_1", 1.0f, kFrame, 5, 5},
    {"three_per_frame_at_scale_3", 3.0f, kFrame, 1, 3},
    {"none_at_scale_0", 0.0f, kFrame, 10, 0},
    {"half_time_steps_every_other_frame", 0.5f, kFrame, 3, 1},
    {"short_frames_accumulate", 1.0f, kFrame / 2.0f, 3, 1},
    {"twelve_at_15_fps_and_scale_3", 3.0f, 1.0f / 15.0f, 1, 12},
    {"all_of_the_longest_frame_at_top_speed", 3.1f, Time::DEFAULT_MAX_REAL_DELTA, 1, 18},
    {"capped_per_frame", 10.0f, 0.1f, 1, PhysicsWorld::MAX_STEPS_PER_FRAME},
};

INSTANTIATE_TEST_SUITE_P(Cases, FixedSteps, ::testing::ValuesIn(kStepCases), CaseName<StepCase>);

TEST_F(Physics, AFasterClockRunsMoreStepsNotLongerOnes) {
    SceneObject& ball = engine.CreateObject("Ball");
    PhysicsBody& body = ball.AddBehaviour<PhysicsBody>();
    engine.GetTime().SetTimeScale(3.0f);
    Run(1);
    // Three steps of h fall g·h²·(1+2+3); one step of 3h would fall 9·g·h².
    EXPECT_NEAR(-ball.GetTransform().Position().y, 6.0f * kG * kStep * kStep, 1e-5f);
    // Speed alone could not tell the two apart: three short steps and one long one both end at
    // 3·g·h. Only the distance above shows which was run.
    EXPECT_NEAR(body.Velocity().y, -3.0f * kG * kStep, 1e-5f);
}

// Physics never falls behind the clock: a frame of more steps than the cap slows the clock, real
// and game time alike, and nothing of it is left over for the next frame.
TEST_F(Physics, AFrameBeyondTheCapSlowsTheWholeClock) {
    Time& time = engine.GetTime();
    time.SetTimeScale(10.0f);
    // This frame asks for 0.1 · 10 = 1 s of game time, more than the cap allows.
    Run(1, 0.1f);
    EXPECT_EQ(physics.StepCount(), PhysicsWorld::MAX_STEPS_PER_FRAME);
    EXPECT_NEAR(time.GameTime(), PhysicsWorld::MAX_STEPS_PER_FRAME * kStep, 1e-6);
    // Real time is cut back by the same share as game time, so the ratio between the two stays at
    // the time scale of 10.
    EXPECT_NEAR(time.UnscaledTime(), time.GameTime() / 10.0, 1e-6);
    EXPECT_FLOAT_EQ(time.DeltaTime(), time.UnscaledDeltaTime() * 10.0f);
    time.SetTimeScale(1.0f);
    Run(1);
    // Exactly one more step. Had the cut time been kept, this normal frame would run a burst of
    // steps to catch up.
    EXPECT_EQ(physics.StepCount(), PhysicsWorld::MAX_STEPS_PER_FRAME + 1);
    EXPECT_NEAR(time.GameTime(), static_cast<double>(physics.StepCount()) * kStep, 1e-6);
}

// Without an engine's clock to slow, what is beyond the cap is dropped, and said once.
TEST(PhysicsWithoutEngine, TimeBeyondTheCapIsDroppedWithAWarning) {
    Log log;
    PhysicsWorld world(log);
    // Each of these two calls asks for 60 steps and gets the cap. The third asks for one step and
    // gets one, so nothing of the excess was carried over.
    world.Advance(1.0f);
    world.Advance(1.0f);
    world.Advance(kStep);
    EXPECT_EQ(world.StepCount(), 2 * PhysicsWorld::MAX_STEPS_PER_FRAME + 1);
    const auto warnings = std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& l) {
        return l.text.find("Physics dropped") != std::string::npos;
    });
    // Time was dropped twice, but only the first time is logged.
    EXPECT_EQ(warnings, 1);
}

// A fall seen at 15 frames a second at time scale 3 is the fall seen at 60 at scale 1: the same
// heights at the same game times, however few frames show it.
TEST(PhysicsFrameRates, AFlightTakesTheSameGameTimeAtAnyFrameRate) {
    // Throws a ball upwards in an engine of its own and returns its heights at every 0.2 s of game
    // time. Both calls must sample the same moments, or the lists could not be compared entry by
    // entry.
    const auto flight = [](float frame, float scale) {
        Engine engine(1);
        SceneObject& ball = engine.CreateObject("Ball");
        ball.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        PhysicsBody& body = ball.AddBehaviour<PhysicsBody>();
        ball.AddBehaviour<CircleCollider>();
        engine.GetTime().SetTimeScale(scale);
        // One frame first, so that the body is already running when it is thrown. The fall of that
        // frame is undone by setting position and speed anew.
        RunFrames(engine, 1, frame);
        ball.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        body.SetVelocity({1.0f, 12.0f});
        std::vector<float> heights;  // every 0.2 s of game time until it is back down
        const double start = engine.GetTime().GameTime();
        // Ends with the first sample at or below the start height. A throw at 12 comes back after
        // about 2.45 s, so the sample at 2.6 s is the last and the list holds 13 heights.
        while (heights.empty() || heights.back() > 0.0f) {
            RunFrames(engine, 1, frame);
            const double flown = engine.GetTime().GameTime() - start;
            // Summed time may land just beside a multiple of 0.2. Shifting it by 1e-4 and
            // accepting a remainder below 2e-4 takes anything within 1e-4 on either side: 0.39995
            // becomes 0.40005 and passes, while the next frame at about 0.4167 does not.
            if (std::fmod(flown + 1e-4, 0.2) < 2e-4) {
                heights.push_back(ball.GetTransform().Position().y);
            }
            // Keeps a ball that never comes down from looping for ever.
            if (flown > 10.0) {
                break;
            }
        }
        return heights;
    };
    const std::vector<float> seen60 = flight(kFrame, 1.0f);
    const std::vector<float> seen15 = flight(1.0f / 15.0f, 3.0f);
    ASSERT_GT(seen60.size(), 10u);
    // Stops here if the lengths differ, since the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(seen15.size(), seen60.size());
    for (std::size_t i = 0; i < seen60.size(); ++i) {
        EXPECT_NEAR(seen15[i], seen60[i], 1e-4f) << "at " << 0.2 * static_cast<double>(i + 1) << " s";
    }
}

// One way of pushing the body and the x velocity it should have at each moment. The push is always
// 10 on a mass of 2.
struct ForceCase {
    const char* name;
    ForceMode mode;
    bool addedWhileInactive;
    float atOnce;     // x velocity right after the call
    float afterStep;  // and after one and after two steps
};

class Forces : public Physics, public ::testing::WithParamInterface<ForceCase> {};

// A force of 10 on a mass of 2 accelerates by 5, which over one step of 1/60 s adds about 0.083.
// An impulse of 10 changes the speed by 10 / 2 = 5 without waiting for a step.
TEST_P(Forces, ForceActsOverTheNextStepImpulseAtOnce) {
    const ForceCase& c = GetParam();
    SceneObject& ball = engine.CreateObject("Ball");
    PhysicsBody& body = ball.AddBehaviour<PhysicsBody>();
    body.SetGravityScale(0.0f);
    body.SetMass(2.0f);
    // A collider made after the mass was set must not change it.
    ball.AddBehaviour<CircleCollider>().SetRadius(0.5f);
    // While the object is inactive the push has to be remembered and applied once the object
    // becomes active.
    ball.SetActive(!c.addedWhileInactive);
    body.AddForce({10.0f, 0.0f}, c.mode);
    // The immediate speed is checked only for an active object.
    if (!c.addedWhileInactive) {
        EXPECT_NEAR(body.Velocity().x, c.atOnce, 1e-5f);
    }
    ball.SetActive(true);
    Run(1);
    EXPECT_NEAR(body.Velocity().x, c.afterStep, 1e-5f);
    Run(1);
    // The same value after a second step: a force lasts for one step and is then cleared, or the
    // speed would have doubled.
    EXPECT_NEAR(body.Velocity().x, c.afterStep, 1e-5f);
    EXPECT_FLOAT_EQ(body.Velocity().y, 0.0f);
}

const ForceCase kForceCases[] = {
    {"force", ForceMode::Force, false, 0.0f, 10.0f / 2.0f * kStep},
    {"impulse", ForceMode::Impulse, false, 5.0f, 5.0f},
    {"force_before_the_body_exists", ForceMode::Force, true, 0.0f, 10.0f / 2.0f * kStep},
    {"impulse_before_the_body_exists", ForceMode::Impulse, true, 5.0f, 5.0f},
};

INSTANTIATE_TEST_SUITE_P(Modes, Forces, ::testing::ValuesIn(kForceCases), CaseName<ForceCase>);

TEST_F(Physics, AngularVelocityIsInDegreesPerSecond) {
    // Turning by -45 degrees reads back as 315, because the transform reports its angle within a
    // full positive turn.
    const struct {
        float degreesPerSecond;
        float angleAfterOneSecond;
    } cases[] = {{90.0f, 90.0f}, {-45.0f, 315.0f}};
    for (const auto& c : cases) {
        SceneObject& ball = engine.CreateObject("Spinner");
        PhysicsBody& body = ball.AddBehaviour<PhysicsBody>();
        body.SetGravityScale(0.0f);
        ball.AddBehaviour<CircleCollider>();
        body.SetAngularVelocity(c.degreesPerSecond);
        Run(60);
        EXPECT_NEAR(body.AngularVelocity(), c.degreesPerSecond, 1e-3f);
        EXPECT_NEAR(ball.GetTransform().Rotation().ZDegrees(), c.angleAfterOneSecond, 0.05f);
        // Both spinners are made in the same place with solid colliders, so the first has to be
        // gone before the second starts turning.
        engine.DestroyAtOnce(ball);
    }
}

TEST_F(Physics, SolidShapesCollideAndReportNothing) {
    SceneObject& ball = Ball("Ball", {0.0f, 2.0f});
    Zone("Floor", {0.0f, 0.0f}, {4.0f, 0.5f}, true, false);
    // Two seconds are plenty: the ball needs about 0.55 s to fall the 1.5 units to where it rests.
    Run(120);
    // Resting on the floor: its half height plus the ball's radius above the floor's centre.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_THAT(journal.lines, IsEmpty());
}

TEST_F(Physics, GameCodeMovingATransformMovesItsBody) {
    SceneObject& ball = RestingBall("Ball", {0.0f, 5.0f});
    SceneObject& zone = Zone("Zone", {10.0f, 0.0f});
    // The two start far apart, so an empty journal shows that the enters below come from the moves
    // alone.
    Run(3);
    ASSERT_THAT(journal.lines, IsEmpty());
    // A body with a rigidbody, and a bare trigger that follows its transform.
    ball.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    zone.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Run(2);
    EXPECT_NEAR(Body(ball).Position().y, 0.0f, 1e-5f);
    EXPECT_THAT(journal.lines, UnorderedElementsAre("Ball.Enter(Zone)", "Zone.Enter(Ball)"));
}

// A way of switching the ball off and on again. The three rows differ in what is switched: the
// object, its parent or only its PhysicsBody.
struct InactiveCase {
    const char* name;
    std::function<void(SceneObject& ball, bool on)> set;
};

class InactiveBodies : public Physics, public ::testing::WithParamInterface<InactiveCase> {};

// Half a second switched off must leave the ball at exactly 10. Half a second switched on then
// lets it fall about 1.27, to 8.73, which is clearly below the limit of 9.
TEST_P(InactiveBodies, DoNotMoveAndResumeFromWhereTheyWere) {
    SceneObject& holder = engine.CreateObject("Holder");
    SceneObject& ball = Ball("Ball", {0.0f, 10.0f}, false, &holder.GetTransform());
    GetParam().set(ball, false);
    Run(30);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 10.0f);
    GetParam().set(ball, true);
    Run(30);
    EXPECT_LT(ball.GetTransform().Position().y, 9.0f);
}

const InactiveCase kInactiveCases[] = {
    {"object_inactive", [](SceneObject& ball, bool on) { ball.SetActive(on); }},
    {"parent_inactive",
     [](SceneObject& ball, bool on) { ball.GetTransform().Parent()->Object().SetActive(on); }},
    {"rigidbody_disabled",
     [](SceneObject& ball, bool on) { ball.GetBehaviour<PhysicsBody>()->SetEnabled(on); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, InactiveBodies, ::testing::ValuesIn(kInactiveCases),
                         CaseName<InactiveCase>);

TEST_F(Physics, CollidersRideTheNearestRigidbodyOrABodyOfTheirOwn) {
    // A collider made before its rigidbody is taken over when the rigidbody arrives.
    SceneObject& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    SceneObject& child = engine.CreateObject("Child", &parent.GetTransform());
    // The offset is local, so the child starts at (1, 3) in the world, straight above the zone
    // made below.
    child.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto& childCollider = child.AddBehaviour<CircleCollider>();
    childCollider.SetRadius(0.25f);
    EXPECT_EQ(childCollider.AttachedBody(), nullptr);
    PhysicsBody& body = parent.AddBehaviour<PhysicsBody>();
    EXPECT_EQ(childCollider.AttachedBody(), &body);

    SceneObject& zone = Zone("Zone", {1.0f, 0.0f});
    // A Ref, because it turns empty when its target is destroyed, where a plain pointer would
    // dangle.
    Ref<Collider> entered;
    Probe(zone).onEnter = [&entered](TriggerProbe&, Collider& other) { entered = &other; };
    Run(60);
    // The child's shape fell with the parent's body, and the notification names the child.
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered.Get(), &childCollider);
    EXPECT_EQ(entered->AttachedBody(), &body);
    // The child keeps its offset of 1 to the side, so it was carried down by the parent's body and
    // not moved by one of its own.
    EXPECT_NEAR(child.GetTransform().Position().x, 1.0f, 1e-4f);

    // Without its rigidbody the collider stays where it was, on a body of its own.
    engine.DestroyAtOnce(body);
    EXPECT_EQ(childCollider.AttachedBody(), nullptr);
    const float y = child.GetTransform().Position().y;
    Run(10);
    EXPECT_FLOAT_EQ(child.GetTransform().Position().y, y);
}

// --- Trigger notifications ----------------------------------------------------------------------

struct PassCase {
    const char* name;
    bool ballIsTrigger;
    bool zoneHasStaticBody;
};

class FallingThrough : public Physics, public ::testing::WithParamInterface<PassCase> {};

// The ball starts 2 above the zone and drops right through, so each side must hear one enter and
// one exit, with both enters ahead of both exits.
TEST_P(FallingThrough, EntersAndLeavesOnceOnBothObjects) {
    const PassCase& c = GetParam();
    SceneObject& ball = Ball("Ball", {0.0f, 2.0f}, c.ballIsTrigger);
    Zone("Zone", {0.0f, 0.0f}, {4.0f, 0.5f}, c.zoneHasStaticBody);
    // The enter comes after the step that made it: the transform already shows that step.
    std::vector<float> gapAtEnter;
    Probe(ball).onEnter = [&gapAtEnter](TriggerProbe& self, Collider&) {
        // Difference between the height shown and the height simulated at the moment of the enter.
        // It would be about one step of fall if the notification went out before the transform was
        // updated.
        gapAtEnter.push_back(self.GetTransform().Position().y -
                             self.GetBehaviour<PhysicsBody>()->Position().y);
    };
    Run(120);
    EXPECT_THAT(journal.lines, UnorderedElementsAre("Ball.Enter(Zone)", "Zone.Enter(Ball)",
                                                    "Ball.Exit(Zone)", "Zone.Exit(Ball)"));
    ASSERT_EQ(journal.lines.size(), 4u);
    EXPECT_THAT(std::vector(journal.lines.begin(), journal.lines.begin() + 2),
                UnorderedElementsAre("Ball.Enter(Zone)", "Zone.Enter(Ball)"));
    // One element also means that the ball's handler ran just once.
    EXPECT_THAT(gapAtEnter, ElementsAre(0.0f));
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f);
}

const PassCase kPassCases[] = {
    {"into_a_bare_trigger", false, false},
    {"into_a_static_trigger", false, true},
    {"trigger_into_trigger", true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, FallingThrough, ::testing::ValuesIn(kPassCases),
                         CaseName<PassCase>);

// A zone let to sleep sleeps once it has rested a while, and still sees a ball fall through it
// and a ball it is moved onto; a zone that did not ask stays awake.
TEST_F(Physics, ASleepingZoneStillMeetsWhatMoves) {
    SceneObject& zone = Zone("Zone", {0.0f, 0.0f});
    BoxCollider& box = *zone.GetBehaviour<BoxCollider>();
    box.SetMaySleep(true);
    // A second zone, too far away to touch anything. It differs from the first only in not having
    // asked to sleep, so it shows that sleeping is a choice.
    const BoxCollider& awake = *Zone("Awake", {20.0f, 0.0f}).GetBehaviour<BoxCollider>();
    Run(60);
    // Asserted before the ball is made, since the rest proves nothing unless the zone really is
    // asleep when the ball arrives.
    ASSERT_TRUE(box.IsSleeping());
    EXPECT_FALSE(awake.IsSleeping());
    Ball("Ball", {0.0f, 2.0f});
    Run(120);
    EXPECT_THAT(journal.lines, UnorderedElementsAre("Ball.Enter(Zone)", "Zone.Enter(Ball)",
                                                    "Ball.Exit(Zone)", "Zone.Exit(Ball)"));
    journal.lines.clear();
    RestingBall("Resting", {10.0f, 0.0f});
    // Gives the zone time to fall asleep again after the ball went through. The resting ball is 10
    // away and cannot disturb it.
    Run(60);
    ASSERT_TRUE(box.IsSleeping());
    // Now the sleeper moves and the ball stands still, so the transform change itself has to bring
    // the zone back into contact checks.
    zone.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    Run(2);
    EXPECT_THAT(journal.lines, UnorderedElementsAre("Resting.Enter(Zone)", "Zone.Enter(Resting)"));
}

TEST_F(Physics, NotificationsComeAfterTheStepBeforeFirstFrameHooks) {
    RestingBall("Ball", {0.0f, 0.0f});
    SceneObject& zone = Zone("Zone", {0.0f, 0.0f});
    engine.CreateObject("Probe").AddBehaviour<Recorder>(journal, "Probe");
    // Drops what the recorder wrote while it was being made, so that only this frame's lines are
    // compared.
    journal.lines.clear();
    // Outside Box2D's step a handler may make a body; the frame's start stage still sees it.
    Ref<SceneObject> spawned;
    Probe(zone).onEnter = [this, &spawned](TriggerProbe&, Collider&) {
        // The first step is already counted when the handler runs, which shows that it is called
        // after the step.
        EXPECT_EQ(physics.StepCount(), 1);
        SceneObject& made = engine.CreateObject("Spawned");
        made.GetTransform().SetPosition({5.0f, 5.0f, 0.0f});
        made.AddBehaviour<PhysicsBody>();
        made.AddBehaviour<CircleCollider>();
        made.AddBehaviour<Recorder>(journal, "Spawned");
        spawned = &made;
    };
    engine.Step(kFrame);
    // Both enters (in either order) and what the zone's handler made, then the first frame.
    const auto start = std::find(journal.lines.begin(), journal.lines.end(), "Probe.Start");
    EXPECT_THAT(std::vector(journal.lines.begin(), start),
                UnorderedElementsAre("Ball.Enter(Zone)", "Zone.Enter(Ball)", "Spawned.Create",
                                     "Spawned.Enable"));
    const auto zoneEnter = std::find(journal.lines.begin(), start, "Zone.Enter(Ball)");
    ASSERT_NE(zoneEnter, start);
    // The new object's Create comes directly after the enter that caused it, so it ran inside the
    // handler and was not put off until later.
    EXPECT_EQ(*(zoneEnter + 1), "Spawned.Create");
    EXPECT_THAT(std::vector(start, journal.lines.end()),
                ElementsAre("Probe.Start", "Spawned.Start", "Probe.Frame", "Spawned.Frame",
                            "Probe.After", "Spawned.After"));
    ASSERT_TRUE(spawned);
    Run(10);
    // What the handler made is a working body that falls, not just an object with hooks.
    EXPECT_LT(spawned->GetTransform().Position().y, 5.0f);
}

TEST_F(Physics, AThrowingHandlerIsLoggedAndTheOthersStillHearOfIt) {
    RestingBall("Ball", {0.0f, 0.0f});
    SceneObject& zone = engine.CreateObject("Zone");
    // Added ahead of the probe on the same object, so the exception is thrown with a listener of
    // that object still to be told.
    zone.AddBehaviour<ThrowsOnEnter>();
    zone.AddBehaviour<BoxCollider>().SetIsTrigger(true);
    zone.AddBehaviour<TriggerProbe>(journal, "Zone");
    Run(2);
    EXPECT_THAT(journal.lines, UnorderedElementsAre("Ball.Enter(Zone)", "Zone.Enter(Ball)"));
    EXPECT_EQ(engine.GetLog().Count("Exception in OnTriggerEntered of 'Zone': handler failed"), 1u);
}

// One way of making the ball or the zone vanish while they touch, with the exits it should cause.
struct VanishCase {
    const char* name;
    std::function<void(Engine&, SceneObject& ball, SceneObject& zone)> act;
    bool atEndOfFrame;  // otherwise the leave comes inside the call
    std::vector<std::string> expected;
};

class Vanishing : public Physics, public ::testing::WithParamInterface<VanishCase> {};

// Whatever ends the contact, the exits must come once, at the expected moment, and not again
// later.
TEST_P(Vanishing, InsideATriggerLeavesExactlyOnce) {
    const VanishCase& c = GetParam();
    SceneObject& holder = engine.CreateObject("Holder");
    SceneObject& ball = Ball("Ball", {0.0f, 0.0f}, false, &holder.GetTransform());
    Body(ball).SetGravityScale(0.0f);
    SceneObject& zone = Zone("Zone", {0.0f, 0.0f});
    // Lets the enter happen first; without it there would be no contact to end.
    Run(2);
    ASSERT_THAT(journal.lines, UnorderedElementsAre("Ball.Enter(Zone)", "Zone.Enter(Ball)"));
    const std::size_t mark = journal.lines.size();
    c.act(engine, ball, zone);
    if (c.atEndOfFrame) {
        // A deferred destroy must stay silent until the frame ends, so nothing may have been
        // written yet.
        EXPECT_THAT(Since(mark), IsEmpty());
        Run(1);
    }
    EXPECT_THAT(Since(mark), UnorderedElementsAreArray(c.expected));
    Run(30);
    // The same list after 30 more frames: the world must not report the end of the contact a
    // second time when it next steps.
    EXPECT_THAT(Since(mark), UnorderedElementsAreArray(c.expected));
}

// When only a collider or a body goes, both objects are still active and both are told. When the
// ball's whole object goes, only the zone is told, as in the second list.
const std::vector<std::string> kBothLeave = {"Ball.Exit(Zone)", "Zone.Exit(Ball)"};
const std::vector<std::string> kZoneHearsIt = {"Zone.Exit(Ball)"};

// Destroy waits for the end of the frame, while DestroyAtOnce, SetActive and SetEnabled act inside
// the call. That is why the last flag is true only in the rows that use Destroy.
const VanishCase kVanishCases[] = {
    {"collider_disabled",
     [](Engine&, SceneObject& ball, SceneObject&) {
         ball.GetBehaviour<CircleCollider>()->SetEnabled(false);
     },
     false, kBothLeave},
    {"trigger_disabled",
     [](Engine&, SceneObject&, SceneObject& zone) {
         zone.GetBehaviour<BoxCollider>()->SetEnabled(false);
     },
     false, kBothLeave},
    {"object_deactivated", [](Engine&, SceneObject& ball, SceneObject&) { ball.SetActive(false); },
     false, kZoneHearsIt},
    {"parent_deactivated",
     [](Engine&, SceneObject& ball, SceneObject&) {
         ball.GetTransform().Parent()->Object().SetActive(false);
     },
     false, kZoneHearsIt},
    {"object_destroyed", [](Engine& e, SceneObject& ball, SceneObject&) { e.Destroy(ball); }, true,
     kZoneHearsIt},
    {"object_destroyed_at_once",
     [](Engine& e, SceneObject& ball, SceneObject&) { e.DestroyAtOnce(ball); }, false,
     kZoneHearsIt},
    {"parent_destroyed_at_once",
     [](Engine& e, SceneObject& ball, SceneObject&) {
         e.DestroyAtOnce(ball.GetTransform().Parent()->Object());
     },
     false, kZoneHearsIt},
    {"collider_destroyed",
     [](Engine& e, SceneObject& ball, SceneObject&) {
         e.Destroy(*ball.GetBehaviour<CircleCollider>());
     },
     true, kBothLeave},
    {"collider_destroyed_at_once",
     [](Engine& e, SceneObject& ball, SceneObject&) {
         e.DestroyAtOnce(*ball.GetBehaviour<CircleCollider>());
     },
     false, kBothLeave},
    // Its collider stays, on a kinematic body of its own, which a trigger does not see.
    {"rigidbody_destroyed_at_once",
     [](Engine& e, SceneObject& ball, SceneObject&) {
         e.DestroyAtOnce(*ball.GetBehaviour<PhysicsBody>());
     },
     false, kBothLeave},
};

INSTANTIATE_TEST_SUITE_P(Cases, Vanishing, ::testing::ValuesIn(kVanishCases), CaseName<VanishCase>);

// The zone destroys the ball while being told of it. The zone must still get its exit, while the
// destroyed ball gets none; whether the ball heard of its enter first depends on the order, so
// that is not checked.
TEST_F(Physics, AHandlerMayDestroyWhatEnteredAtOnce) {
    SceneObject& ball = RestingBall("Ball", {0.0f, 0.0f});
    SceneObject& zone = Zone("Zone", {0.0f, 0.0f});
    Ref<SceneObject> watched = &ball;
    Probe(zone).onEnter = [this](TriggerProbe&, Collider& other) {
        engine.DestroyAtOnce(other.Object());
    };
    Run(5);
    EXPECT_FALSE(watched);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Zone.Enter(Ball)"), 1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Zone.Exit(Ball)"), 1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Ball.Exit(Zone)"), 0);
}

// The mirror of the test above: here the object being notified removes itself, and the ball is the
// one left to hear the exit.
TEST_F(Physics, AHandlerMayDestroyItsOwnObject) {
    RestingBall("Ball", {0.0f, 0.0f});
    SceneObject& zone = Zone("Zone", {0.0f, 0.0f});
    Probe(zone).onEnter = [this](TriggerProbe& self, Collider&) {
        engine.DestroyAtOnce(self.Object());
    };
    Run(5);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Zone.Enter(Ball)"), 1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Ball.Exit(Zone)"), 1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Zone.Exit(Ball)"), 0);
}

TEST_F(Physics, AContactQueuedBehindADestroyedColliderIsNeverReported) {
    // Both balls start touching in the same step; the first enter removes the other ball.
    RestingBall("A", {-0.5f, 0.0f});
    RestingBall("B", {0.5f, 0.0f});
    SceneObject& zone = Zone("Zone", {0.0f, 0.0f});
    Probe(zone).onEnter = [this](TriggerProbe&, Collider& other) {
        // Picks the ball that was not reported, whichever came first, so the test does not depend
        // on the order of the contacts.
        const std::string victim = other.Object().Name() == "A" ? "B" : "A";
        for (SceneObject* root : engine.RootObjects()) {
            if (root->Name() == victim) {
                engine.DestroyAtOnce(*root);
            }
        }
    };
    Run(5);
    const auto zoneLines =
        std::count_if(journal.lines.begin(), journal.lines.end(),
                      [](const std::string& l) { return l.starts_with("Zone."); });
    // Only the enter of the surviving ball. The other ball's contact was never announced, so it
    // must not produce an exit either.
    EXPECT_EQ(zoneLines, 1);
    // The second line is the survivor's own enter; the removed ball appears nowhere.
    EXPECT_EQ(journal.lines.size(), 2u);
}

TEST_F(Physics, AColliderOnItsWayOutStartsNoNewContacts) {
    // Two blades touch one fruit in the same step; the first one to hear of it removes it.
    SceneObject& fruit = RestingBall("Fruit", {0.0f, 0.0f});
    Ref<SceneObject> watched = &fruit;
    // The blades cover heights from -0.05 to 0.45 and from -0.45 to 0.05, so a fruit of radius
    // 0.25 at height 0 touches both from the first step.
    SceneObject& first = Zone("First", {0.0f, 0.2f}, {1.0f, 0.5f});
    SceneObject& second = Zone("Second", {0.0f, -0.2f}, {1.0f, 0.5f});
    for (SceneObject* blade : {&first, &second}) {
        Probe(*blade).onEnter = [this](TriggerProbe&, Collider& other) {
            // The deferred form: the fruit still exists for the rest of the frame, and only the
            // fact that it is marked to go can keep the second blade from being told.
            engine.Destroy(other.Object());
        };
    }
    Run(1);
    EXPECT_FALSE(watched);
    // One blade had it and lost it at the end of the frame; the other never saw it.
    std::vector<std::string> bladeLines;
    // The fruit's own lines are left out, because only what the blades heard matters here.
    std::copy_if(journal.lines.begin(), journal.lines.end(), std::back_inserter(bladeLines),
                 [](const std::string& line) { return !line.starts_with("Fruit."); });
    ASSERT_EQ(bladeLines.size(), 2u);
    // Either blade may come first; the other must not appear at all.
    const std::string winner = bladeLines[0].starts_with("First.") ? "First" : "Second";
    EXPECT_THAT(bladeLines, ElementsAre(winner + ".Enter(Fruit)", winner + ".Exit(Fruit)"));
}

TEST_F(Physics, AnExitHandlerMayDestroyPartsOfTheObjectThatLeaves) {
    // The exit comes while the engine walks the leaving object's behaviours; taking one out of
    // that list must not make it skip or revisit the others.
    const struct {
        const char* name;
        std::function<void(Engine&, SceneObject&)> act;
        const char* expected;
    } cases[] = {
        {"deactivated", [](Engine&, SceneObject& ball) { ball.SetActive(false); }, "Rec.Disable"},
        {"destroyed", [](Engine& e, SceneObject& ball) { e.DestroyAtOnce(ball); }, "Rec.Destroy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler takes out the behaviour ahead of the collider; the one right behind the
        // collider is what a shifted list would skip.
        SceneObject& ball = engine.CreateObject("Ball");
        ball.AddBehaviour<Recorder>(journal, "Pre");
        ball.AddBehaviour<CircleCollider>();
        ball.AddBehaviour<Recorder>(journal, "Rec");
        ball.AddBehaviour<PhysicsBody>().SetGravityScale(0.0f);
        SceneObject& zone = Zone("Zone", {0.0f, 0.0f});
        Probe(zone).onExit = [this](TriggerProbe&, Collider& other) {
            // Finds the first Recorder, the one named "Pre", which sits in front of the collider.
            // Removing it moves everything behind it forward by one place.
            engine.DestroyAtOnce(*other.Object().GetBehaviour<Recorder>());
        };
        Run(2);
        journal.lines.clear();
        // The exit handler above runs inside this call, while the ball's behaviours are being gone
        // through.
        c.act(engine, ball);
        EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Zone.Exit(Ball)"), 1);
        // Exactly once: zero would mean that "Rec" was skipped, two that it was visited again.
        EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), c.expected), 1);
        // In the "destroyed" case the ball is already gone by now, so the cleanup below needs a
        // reference that can tell.
        Ref<SceneObject> ballRef = &ball;
        Run(2);
        // An object switched off or destroyed gets no more frames, even though its list changed
        // while it was going.
        EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Rec.Frame"), 0);
        // Clears the scene for the next case, whose ball and zone are made in the same place.
        for (const Ref<SceneObject>& left : {ballRef, Ref<SceneObject>(zone)}) {
            if (left) {
                engine.DestroyAtOnce(*left);
            }
        }
        journal.lines.clear();
    }
}

// --- Layers -------------------------------------------------------------------------------------

constexpr std::uint16_t kCrowd = 0x0002;

// Puts the collider on the crowd layer and lets it meet every layer but that one, so two such
// colliders ignore each other.
void PutOnCrowdLayer(SceneObject& object) {
    object.GetBehaviour<Collider>()->SetLayer(kCrowd, Collider::ALL_LAYERS & ~kCrowd);
}

TEST_F(Physics, CollidersOnALayerThatDoesNotMeetItselfOnlyTouchTheOthers) {
    SceneObject& a = RestingBall("A", {0.0f, 0.0f});
    SceneObject& b = RestingBall("B", {0.1f, 0.0f});
    for (SceneObject* ball : {&a, &b}) {
        // Both become triggers. Overlapping at a distance of 0.1, they would report each other if
        // the layers did not prevent it.
        ball->GetBehaviour<Collider>()->SetIsTrigger(true);
        PutOnCrowdLayer(*ball);
    }
    Zone("Zone", {0.0f, 0.0f});
    Run(2);
    // No line names A and B together, while both still meet the zone on the default layer.
    EXPECT_THAT(journal.lines, UnorderedElementsAre("A.Enter(Zone)", "Zone.Enter(A)",
                                                    "B.Enter(Zone)", "Zone.Enter(B)"));
}

TEST_F(Physics, ALayerChangeWhileTouchingEndsThePairOnceAndCanStartItAgain) {
    SceneObject& a = RestingBall("A", {0.0f, 0.0f});
    a.GetBehaviour<Collider>()->SetIsTrigger(true);
    SceneObject& b = RestingBall("B", {0.1f, 0.0f});
    b.GetBehaviour<Collider>()->SetIsTrigger(true);
    Run(2);
    ASSERT_THAT(journal.lines, UnorderedElementsAre("A.Enter(B)", "B.Enter(A)"));
    const std::size_t mark = journal.lines.size();
    PutOnCrowdLayer(a);
    // After the first change the pair may still meet, since only one side is on the crowd layer;
    // it is this second change that separates them.
    PutOnCrowdLayer(b);
    Run(3);
    // The balls never moved apart, so these exits come from the layers alone, and only once over
    // three frames.
    EXPECT_THAT(Since(mark), UnorderedElementsAre("A.Exit(B)", "B.Exit(A)"));
    const std::size_t again = journal.lines.size();
    // Changing one side back is enough: B, still on the crowd layer, accepts the default layer,
    // and A now accepts all of them.
    a.GetBehaviour<Collider>()->SetLayer(Collider::DEFAULT_LAYER, Collider::ALL_LAYERS);
    Run(2);
    EXPECT_THAT(Since(again), UnorderedElementsAre("A.Enter(B)", "B.Enter(A)"));
}

TEST(PhysicsTeardown, ObjectsGoingDownWithTheEngineTellNobody) {
    Journal journal;
    {
        // The engine lives in an inner block so that it is destroyed before the last check, while
        // the journal outside survives to be read.
        Engine engine;
        SceneObject& ball = engine.CreateObject("Ball");
        ball.AddBehaviour<PhysicsBody>().SetGravityScale(0.0f);
        ball.AddBehaviour<CircleCollider>();
        ball.AddBehaviour<TriggerProbe>(journal, "Ball");
        SceneObject& zone = engine.CreateObject("Zone");
        zone.AddBehaviour<BoxCollider>().SetIsTrigger(true);
        zone.AddBehaviour<TriggerProbe>(journal, "Zone");
        engine.Step(kFrame);
        // The two enters show that the contact is live when the engine goes down.
        ASSERT_EQ(journal.lines.size(), 2u);
    }
    // Still two lines: taking the whole engine down sends no exits, although the ball and the zone
    // were touching.
    EXPECT_EQ(journal.lines.size(), 2u);
}

}  // namespace
}  // namespace slicefall::testing
