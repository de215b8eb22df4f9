// Cost of one headless frame of the Main scene, at the authored spawn rate and under a load that
// keeps several hundred fruit in the air, next to a bare Box2D world holding the same bodies and
// sensors. Every 30 timed frames the physics state of our world (bodies with their motion,
// fixtures with their shapes) is copied into a fresh bare world, which is then stepped and timed
// on its own; fresh copies keep the bare world as crowded as ours, since without spawning and
// cutting it would soon empty out. Both figures come from the same run and their ratio is
// reported as a counter. A fresh copy is the bare world at its best: compact in memory, warm in
// cache, its contacts only just found.
//
// Stress: the spawn manager starts at most one spawner a frame, which with the authored
// spawners tops out near 120 fruit a second, about 150 in the air with six cutters. The stress
// runs set a target no launch rate reaches and give the manager extra spawn attempts each frame
// (its own routine, its own pick of an idle spawner).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/DataFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/playfield/spawning/FruitSpawnManager.h"
#include "game/progression/PrefManager.h"
#include "game/startup/AutoCollector.h"
#include "game/startup/MainSceneBuilder.h"

namespace slicefall {
namespace {

using Clock = std::chrono::steady_clock;
using Nanos = std::chrono::duration<double, std::nano>;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetNanos = 1.0e9 / 60.0;
constexpr std::uint64_t kSeed = 7;
constexpr int kWarmupFrames = 20 * 60;  // the field fills and the spawn rate settles
constexpr int kMirrorEvery = 30;        // frames between copies of our world
constexpr int kBareSettleSteps = 2;     // a new world's first steps find every contact at once
constexpr int kBareSteps = 30;          // timed steps per copy
constexpr float kRadiansPerDegree = Quaternion::kRadiansPerDegree;
// What our colliders give their fixtures.
constexpr float kDensity = 1.0f;
constexpr float kFriction = 0.2f;
// Solver iterations of our world.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Stress: a target no launch rate reaches, so the manager starts a spawner every frame.
constexpr float kStressTargetRate = 1000.0f;

const std::filesystem::path kGameData = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

class CountingListener final : public b2ContactListener {
  public:
    std::int64_t begins = 0;
    std::int64_t ends = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
};

struct BareWorld {
    b2World world;
    CountingListener listener;
    int bodies = 0;
    int fixtures = 0;

    explicit BareWorld(Vector2 gravity) : world(b2Vec2(gravity.x, gravity.y)) {
        world.SetContactListener(&listener);
        world.SetAllowSleeping(false);
    }
};

b2BodyType ToBox2D(PhysicsBody::Motion type) {
    switch (type) {
        case PhysicsBody::Motion::Kinematic:
            return b2_kinematicBody;
        case PhysicsBody::Motion::Static:
            return b2_staticBody;
        case PhysicsBody::Motion::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

float AngleOf(const Transform& transform) {
    return transform.Rotation().ZDegrees() * kRadiansPerDegree;
}

// The same mass scaling our rigidbodies apply: keep Box2D's distribution, scale it to the mass.
void MatchMass(b2Body& body, float mass) {
    body.ResetMassData();
    b2MassData data;
    body.GetMassData(&data);
    const float centerSquared = b2Dot(data.center, data.center);
    const float scale = data.mass > 0.0f ? mass / data.mass : 0.0f;
    const float inertiaAtCenter = (data.I - data.mass * centerSquared) * scale;
    data.mass = mass;
    data.I = inertiaAtCenter + mass * centerSquared;
    if (!(inertiaAtCenter > 0.0f) || !(data.I - data.mass * centerSquared > 0.0f)) {
        data.I = 0.0f;
    }
    body.SetMassData(&data);
}

// A shape is placed on its body from the transform when its collider enters the world, and
// stays so: a slice that shrinks on screen keeps its full size in the physics.
struct Placement {
    b2Vec2 center;    // in the body's frame
    float angle = 0;  // relative to the body, radians
    float scaleX = 1;
    float scaleY = 1;
};

Placement PlaceNow(const Collider& collider) {
    const Transform& transform = collider.GetTransform();
    b2Transform frame;
    if (const PhysicsBody* rigid = collider.AttachedBody()) {
        const Vector2 position = rigid->Position();
        frame.Set(b2Vec2(position.x, position.y), AngleOf(rigid->GetTransform()));
    } else {
        const Vector3 position = transform.Position();
        frame.Set(b2Vec2(position.x, position.y), AngleOf(transform));
    }
    const Vector3 center = transform.TransformPoint(Vector3(collider.Offset()));
    const Vector3 scale = transform.WorldScale();
    Placement placement;
    placement.center = b2MulT(frame, b2Vec2(center.x, center.y));
    placement.angle = AngleOf(transform) - frame.q.GetAngle();
    placement.scaleX = std::fabs(scale.x);
    placement.scaleY = std::fabs(scale.y);
    return placement;
}

// Where every collider's shape went, taken on the frame it first shows up in the scene.
class PlacementLog {
  public:
    void Observe(const Engine& engine) {
        for (Collider* collider : engine.FindAll<Collider>()) {
            Entry& entry = _entries[collider];
            // An empty ref is a new collider, or a new one where a freed one used to be.
            if (!entry.collider.Is(collider)) {
                entry.collider = collider;
                entry.placement = PlaceNow(*collider);
            }
        }
        if (++_observations % kPruneEvery == 0) {
            std::erase_if(_entries, [](const auto& item) { return !item.second.collider; });
        }
    }

    Placement Of(const Collider& collider) const {
        const auto found = _entries.find(&collider);
        if (found != _entries.end() && found->second.collider.Is(&collider)) {
            return found->second.placement;
        }
        return PlaceNow(collider);
    }

  private:
    static constexpr int kPruneEvery = 600;
    struct Entry {
        Ref<Collider> collider;
        Placement placement;
    };
    std::unordered_map<const Collider*, Entry> _entries;
    std::int64_t _observations = 0;
};

void AddFixture(b2Body& body, const Collider& collider, const Placement& placement) {
    b2FixtureDef def;
    def.isSensor = collider.IsTrigger();
    def.filter.categoryBits = collider.Layer();
    def.filter.maskBits = collider.Meets();
    def.density = kDensity;
    def.friction = kFriction;
    b2CircleShape circle;
    b2PolygonShape box;
    if (const auto* disc = dynamic_cast<const CircleCollider*>(&collider)) {
        circle.m_p = placement.center;
        circle.m_radius = std::max(disc->Radius() * std::max(placement.scaleX, placement.scaleY),
                                   Collider::MIN_EXTENT);
        def.shape = &circle;
    } else if (const auto* rect = dynamic_cast<const BoxCollider*>(&collider)) {
        const float halfWidth =
            std::max(rect->Size().x * placement.scaleX, Collider::MIN_EXTENT) * 0.5f;
        const float halfHeight =
            std::max(rect->Size().y * placement.scaleY, Collider::MIN_EXTENT) * 0.5f;
        box.SetAsBox(halfWidth, halfHeight, placement.center, placement.angle);
        def.shape = &box;
    } else {
        return;
    }
    body.CreateFixture(&def);
}

// More of the manager's own spawn attempts each frame than its schedule makes.
class SpawnPressure final : public Behaviour {
  public:
    void SetUp(FruitSpawnManager& manager, int extraPerFrame) {
        _manager = &manager;
        _extraPerFrame = extraPerFrame;
    }

  protected:
    void OnFrame() override {
        if (FruitSpawnManager* manager = _manager.Get()) {
            for (int i = 0; i < _extraPerFrame; ++i) {
                manager->StartRoutine(manager->Spawn());
            }
        }
    }

  private:
    Ref<FruitSpawnManager> _manager;
    int _extraPerFrame = 0;
};

// A bare world holding what our physics holds right now.
std::unique_ptr<BareWorld> Mirror(Engine& engine, const PlacementLog& placements) {
    auto bare = std::make_unique<BareWorld>(PhysicsWorld::Of(engine).Gravity());
    std::unordered_map<const PhysicsBody*, b2Body*> bodies;
    const std::vector<PhysicsBody*> rigidbodies = engine.FindAll<PhysicsBody>();
    for (const PhysicsBody* rigid : rigidbodies) {
        b2BodyDef def;
        def.type = ToBox2D(rigid->BodyType());
        const Vector2 position = rigid->Position();
        def.position.Set(position.x, position.y);
        def.angle = AngleOf(rigid->GetTransform());
        const Vector2 velocity = rigid->Velocity();
        def.linearVelocity.Set(velocity.x, velocity.y);
        def.angularVelocity = rigid->AngularVelocity() * kRadiansPerDegree;
        def.linearDamping = rigid->LinearDrag();
        def.gravityScale = rigid->GravityScale();
        def.allowSleep = false;
        def.awake = true;
        bodies[rigid] = bare->world.CreateBody(&def);
        ++bare->bodies;
    }
    for (const Collider* collider : engine.FindAll<Collider>()) {
        b2Body* body = nullptr;
        if (const PhysicsBody* rigid = collider->AttachedBody()) {
            const auto found = bodies.find(rigid);
            if (found != bodies.end()) {
                body = found->second;
            }
        }
        if (body == nullptr) {
            // A collider without a rigidbody rides a kinematic body of its own at its transform.
            b2BodyDef def;
            def.type = b2_kinematicBody;
            const Vector3 position = collider->GetTransform().Position();
            def.position.Set(position.x, position.y);
            def.angle = AngleOf(collider->GetTransform());
            def.allowSleep = false;
            def.awake = true;
            body = bare->world.CreateBody(&def);
            ++bare->bodies;
        }
        AddFixture(*body, *collider, placements.Of(*collider));
        ++bare->fixtures;
    }
    for (const PhysicsBody* rigid : rigidbodies) {
        if (rigid->BodyType() == PhysicsBody::Motion::Dynamic) {
            MatchMass(*bodies[rigid], rigid->Mass());
        }
    }
    return bare;
}

struct BareTiming {
    double nanos = 0.0;
    std::int64_t steps = 0;
    std::int64_t begins = 0;
    std::int64_t ends = 0;
    std::int64_t bodies = 0;
    std::int64_t fixtures = 0;
    std::int64_t copies = 0;
};

void TimeBare(Engine& engine, const PlacementLog& placements, BareTiming& timing) {
    const std::unique_ptr<BareWorld> bare = Mirror(engine, placements);
    for (int i = 0; i < kBareSettleSteps; ++i) {
        bare->world.Step(kFrame, kVelocityIterations, kPositionIterations);
    }
    const std::int64_t begins = bare->listener.begins;
    const std::int64_t ends = bare->listener.ends;
    const auto start = Clock::now();
    for (int i = 0; i < kBareSteps; ++i) {
        bare->world.Step(kFrame, kVelocityIterations, kPositionIterations);
    }
    timing.nanos += Nanos(Clock::now() - start).count();
    timing.steps += kBareSteps;
    timing.begins += bare->listener.begins - begins;
    timing.ends += bare->listener.ends - ends;
    timing.bodies += bare->bodies;
    timing.fixtures += bare->fixtures;
    ++timing.copies;
}

// extraSpawns < 0 keeps the authored spawn rate the game's own properties set; otherwise the
// target is out of reach and the manager gets that many more spawn attempts a frame.
void RunMainFrames(benchmark::State& state, std::int32_t cutters, int extraSpawns) {
    Engine engine(kSeed);
    PrefManager::SetInt(engine, "ActiveCutterCount", cutters);
    MainSceneBuilder::BuildPlayfield(engine, DataFile::Load(kGameData).Root());
    engine.CreateObject("Auto Collector").AddBehaviour<AutoCollector>();
    PlacementLog placements;
    placements.Observe(engine);
    // The first frame starts everything, the system manager pushing the authored rate included.
    engine.Step(kFrame);
    placements.Observe(engine);
    FruitSpawnManager* spawns = engine.FindFirst<FruitSpawnManager>();
    if (spawns == nullptr) {
        state.SkipWithError("the Main scene has no fruit spawn manager");
        return;
    }
    if (extraSpawns >= 0) {
        spawns->SetTargetSpawnRate(kStressTargetRate);
        engine.CreateObject("Spawn Pressure")
            .AddBehaviour<SpawnPressure>()
            .SetUp(*spawns, extraSpawns);
    }
    for (int i = 1; i < kWarmupFrames; ++i) {
        engine.Step(kFrame);
        placements.Observe(engine);
    }

    double ours = 0.0;
    std::int64_t frames = 0;
    double fruitSum = 0.0;
    double objectSum = 0.0;
    std::size_t fruitMost = 0;
    std::int64_t samples = 0;
    BareTiming bare;
    const std::int64_t stepsBefore = PhysicsWorld::Of(engine).StepCount();
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.Step(kFrame);
        const Nanos elapsed = Clock::now() - start;
        ours += elapsed.count();
        state.SetIterationTime(elapsed.count() * 1e-9);
        placements.Observe(engine);
        if (++frames % kMirrorEvery == 0) {
            const std::size_t fruit = engine.FindAll<Fruit>().size();
            fruitSum += static_cast<double>(fruit);
            fruitMost = std::max(fruitMost, fruit);
            objectSum += static_cast<double>(engine.ObjectCount());
            ++samples;
            TimeBare(engine, placements, bare);
        }
    }
    if (samples == 0 || bare.steps == 0) {
        state.SkipWithError("too few frames to copy the world");
        return;
    }
    const double frameNanos = ours / static_cast<double>(frames);
    const double bareNanos = bare.nanos / static_cast<double>(bare.steps);
    const auto perSample = [samples](double sum) { return sum / static_cast<double>(samples); };
    const auto perCopy = [&bare](std::int64_t sum) {
        return static_cast<double>(sum) / static_cast<double>(bare.copies);
    };
    const auto perBareStep = [&bare](std::int64_t sum) {
        return static_cast<double>(sum) / static_cast<double>(bare.steps);
    };
    state.counters["ns_per_frame"] = frameNanos;
    state.counters["bare_b2_ns_per_step"] = bareNanos;
    state.counters["ratio"] = frameNanos / bareNanos;
    state.counters["budget_pct"] = frameNanos / kBudgetNanos * 100.0;
    state.counters["fruit_alive"] = perSample(fruitSum);
    state.counters["fruit_most"] = static_cast<double>(fruitMost);
    state.counters["objects"] = perSample(objectSum);
    state.counters["bodies"] = perCopy(bare.bodies);
    state.counters["fixtures"] = perCopy(bare.fixtures);
    state.counters["steps_per_frame"] =
        static_cast<double>(PhysicsWorld::Of(engine).StepCount() - stepsBefore) /
        static_cast<double>(frames);
    state.counters["bare_begins_per_step"] = perBareStep(bare.begins);
    state.counters["bare_ends_per_step"] = perBareStep(bare.ends);
    state.counters["spawn_rate"] = spawns->CurrentSpawnRate();
}
void BM_AuthoredRate(benchmark::State& state) {
    RunMainFrames(state, static_cast<std::int32_t>(state.range(0)), -1);
}
void BM_StressRate(benchmark::State& state) {
    RunMainFrames(state, static_cast<std::int32_t>(state.range(0)),
                  static_cast<int>(state.range(1)));
}
// Fixed frame counts: every attempt would otherwise pay for the scene build and warm-up again.
BENCHMARK(BM_AuthoredRate)
    ->ArgName("cutters")
    ->Arg(1)
    ->Arg(6)
    ->Iterations(3600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StressRate)
    ->ArgNames({"cutters", "extra_spawns"})
    ->Args({6, 1})
    ->Args({6, 2})
    ->Args({1, 2})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
