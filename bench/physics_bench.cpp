// Cost of one fixed physics step: N dynamic balls fall through four trigger bands and are put
// back on top when they drop out of the bottom. Our world (transform sync, queued contacts,
// trigger notifications to behaviours) against a bare Box2D world with the same bodies whose
// listener only counts begin contacts. The bare world is timed in the same run and the ratio
// reported as a counter.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"

namespace slicefall {
namespace {

// Two scenes with the same layout, OurScene and BareScene, are each warmed up and then stepped
// with the same step length. In both, Step advances the physics and then lifts fallen balls back
// up, so that loop is part of both timings. Each side also counts sensor entries from the end of
// its warm-up, which shows whether the two did similar work. Changes to sizes, positions or the
// lifting rule have to be made in both scenes, or the ratio loses its meaning.
constexpr float kStep = PhysicsWorld::FIXED_STEP;
constexpr float kRadius = 0.25f;
constexpr float kBottom = -12.0f;
// A ball found at -12.1 goes to 11.9, above the top band at -1, so it crosses all four bands
// again.
constexpr float kRise = 24.0f;  // a ball that drops below kBottom goes this far up
constexpr int kBands = 4;
constexpr int kWarmupSteps = 120;
constexpr int kBareSteps = 2000;

// Where ball i starts: columns 0.8 apart, rows staggered so they cross the bands at different
// times.
b2Vec2 Start(int i) {
    // Ball 17 is in column 1, row 1, and starts at x = -5.2, y = 2.95. Columns run from -6 to 6,
    // inside the bands' reach of -7 to 7, and the gaps of 0.8 and 0.9 exceed a ball's diameter of
    // 0.5, so no balls overlap at the start.
    const int column = i % 16;
    const int row = i / 16;
    return {-6.0f + 0.8f * static_cast<float>(column),
            2.0f + 0.9f * static_cast<float>(row) + 0.05f * static_cast<float>(column)};
}

// Gives -1, -4, -7 and -10, all above kBottom, so a ball has passed the lowest band before it is
// lifted.
float BandY(int band) {
    return -1.0f - 3.0f * static_cast<float>(band);
}

class EnterCounter : public Behaviour {
  public:
    std::int64_t enters = 0;

  protected:
    // The counter sits on the band and not on the ball, so an entry is counted on one side only.
    void OnTriggerEntered(Collider&) override { ++enters; }
};

struct OurScene {
    Engine engine;
    std::vector<PhysicsBody*> balls;
    std::vector<EnterCounter*> counters;

    explicit OurScene(int count) {
        for (int band = 0; band < kBands; ++band) {
            SceneObject& zone = engine.CreateObject("Band");
            zone.GetTransform().SetPosition({0.0f, BandY(band), 0.0f});
            auto& box = zone.AddBehaviour<BoxCollider>();
            // Full width and height here, while SetAsBox in BareScene takes halves: 7 and 0.25
            // describe the same band.
            box.SetSize({14.0f, 0.5f});
            box.SetIsTrigger(true);
            counters.push_back(&zone.AddBehaviour<EnterCounter>());
        }
        for (int i = 0; i < count; ++i) {
            SceneObject& ball = engine.CreateObject("Ball");
            const b2Vec2 at = Start(i);
            ball.GetTransform().SetPosition({at.x, at.y, 0.0f});
            balls.push_back(&ball.AddBehaviour<PhysicsBody>());
            ball.AddBehaviour<CircleCollider>().SetRadius(kRadius);
        }
    }

    void Step() {
        // Advances the physics directly instead of through engine.Step, so the rest of a frame is
        // not measured.
        PhysicsWorld::Of(engine).Advance(kStep);
        for (PhysicsBody* ball : balls) {
            const Vector2 p = ball->Position();
            if (p.y < kBottom) {
                ball->SetPosition({p.x, p.y + kRise});
                // Without this a ball would carry its speed into the next fall and get faster with
                // each round. The bare scene does the same.
                ball->SetVelocity(Vector2::Zero());
            }
        }
    }

    std::int64_t Enters() const {
        std::int64_t total = 0;
        for (const EnterCounter* counter : counters) {
            total += counter->enters;
        }
        return total;
    }
};

class CountingListener final : public b2ContactListener {
  public:
    std::int64_t enters = 0;
    void BeginContact(b2Contact* contact) override {
        // Balls touching each other begin contacts too. Only those with a sensor count, to compare
        // with the trigger entries on our side.
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
            ++enters;
        }
    }
};

struct BareScene {
    b2World world{b2Vec2(0.0f, -9.81f)};
    CountingListener listener;
    std::vector<b2Body*> balls;

    explicit BareScene(int count) {
        // The world keeps just the pointer, so the listener has to live as long as the world is
        // stepped, and a BareScene must not be copied or moved.
        world.SetContactListener(&listener);
        // A sleeping body would drop out of the solver's work and make the bare step look cheaper.
        world.SetAllowSleeping(false);
        for (int band = 0; band < kBands; ++band) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.position.Set(0.0f, BandY(band));
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(7.0f, 0.25f);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = true;
            // Box2D clones the shape here, which is why shape and definitions can be locals of the
            // loop.
            body->CreateFixture(&fixture);
        }
        for (int i = 0; i < count; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = Start(i);
            def.allowSleep = false;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = kRadius;
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1.0f;
            fixture.friction = 0.2f;
            body->CreateFixture(&fixture);
            balls.push_back(body);
        }
    }

    void Step() {
        world.Step(kStep, 8, 3);
        for (b2Body* ball : balls) {
            const b2Vec2 p = ball->GetPosition();
            if (p.y < kBottom) {
                // Done after the step because Box2D does not allow a body to be moved while the
                // world is locked, as it is inside a contact callback.
                ball->SetTransform(b2Vec2(p.x, p.y + kRise), ball->GetAngle());
                ball->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            }
        }
    }
};

double BareNanosPerStep(int count, std::int64_t& enters) {
    BareScene scene(count);
    for (int i = 0; i < kWarmupSteps; ++i) {
        scene.Step();
    }
    // The listener also counted during the warm-up, so that share is subtracted before enters is
    // handed back.
    const std::int64_t before = scene.listener.enters;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBareSteps; ++i) {
        scene.Step();
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    enters = scene.listener.enters - before;
    return elapsed.count() / kBareSteps;
}

void BM_PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    OurScene scene(count);
    for (int i = 0; i < kWarmupSteps; ++i) {
        scene.Step();
    }
    const std::int64_t before = scene.Enters();
    std::int64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    const double ours = elapsed.count() / static_cast<double>(steps);
    std::int64_t bareEnters = 0;
    // Runs after our own timing has stopped and outside the benchmark loop, so it adds nothing to
    // the time reported for our step.
    const double bare = BareNanosPerStep(count, bareEnters);
    state.counters["ns_per_step"] = ours;
    state.counters["bare_b2_ns_per_step"] = bare;
    state.counters["ratio"] = ours / bare;
    // Entries per step are averaged because the two sides run different numbers of steps: ours as
    // many as the library picks, the bare one 2,000.
    state.counters["enters_per_step"] =
        static_cast<double>(scene.Enters() - before) / static_cast<double>(steps);
    state.counters["bare_enters_per_step"] =
        static_cast<double>(bareEnters) / static_cast<double>(kBareSteps);
}
// The balls fill rows of 16, so these loads start as 4, 13 and 63 rows.
BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
