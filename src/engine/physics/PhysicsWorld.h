#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/EngineSystem.h"

class b2World;
class b2Fixture;

namespace slicefall {

class Collider;
class Engine;
class Log;
class PhysicsBody;
class SceneObject;

// The engine's 2D physics: one Box2D world stepped in fixed steps of game time, and the trigger
// notifications that come out of it.
//
// Frame: Advance runs as many steps of FIXED_STEP game time as are due (a higher time scale runs
// more steps, not longer ones), at most MAX_STEPS_PER_FRAME: enough for the longest frame the
// clock allows (Time::DEFAULT_MAX_REAL_DELTA) at the game's top speed, so a slow device plays at
// the speed of a fast one. Beyond that the engine's clock itself slows (MaxAdvance), real and game
// time alike: fruit never fly slower than the level clock runs, and a stall never snowballs.
// Advance called directly with more drops the rest, with a warning. Each step pushes transforms that game code moved to their bodies, steps
// Box2D, writes every moving body's position and z rotation back to its transform, then delivers
// the trigger notifications of that step. Rigidbodies never sleep (two sleeping bodies would miss
// each other's changes); a collider on a body of its own may, if it asks (Collider::SetMaySleep):
// it only meets rigidbodies, which stay awake.
//
// Triggers: when two colliders start or stop touching and at least one is a trigger,
// OnTriggerEntered / OnTriggerLeft(other) goes to every active, enabled behaviour of both objects
// that is not on its way out. Box2D's callbacks only queue; nothing reaches game code while Box2D
// is inside a call, so handlers may create, change and destroy bodies freely.
//
// Disappearance: a collider that is disabled, deactivated, destroyed (at the end of the frame or
// at once) or rebuilt while touching counts as leaving. The exits go out at once, inside the call
// that removed it (SetEnabled, SetActive, the end-of-frame destruction, DestroyAtOnce); when
// that call is itself inside a notification, they queue behind the notification being delivered.
// The collider passed as `other` is still valid memory then (objects are freed at the end of the
// frame); its own object, once destroyed, gets nothing. An exit only follows a delivered enter,
// and never twice. A collider that is destroyed or on its way out starts no new contacts, so a
// fruit cut by one blade is not cut again by another in the same step.
//
// Sensors have no continuous collision: a trigger is only seen if the trigger's extent along the
// motion plus the moving collider's radius exceeds the largest distance it moves in one fixed step
// (speed × FIXED_STEP). Keep sizes between 0.1 and 10 world units, where Box2D is tuned.
class PhysicsWorld : public EngineSystem {
  public:
    static constexpr float FIXED_STEP = 1.0f / 60.0f;
    // A tenth of a second at time scale 3.1 (the top speed times the speed offer) is 18.6 steps.
    static constexpr int MAX_STEPS_PER_FRAME = 20;
    static constexpr Vector2 DEFAULT_GRAVITY{0.0f, -9.81f};

    explicit PhysicsWorld(Engine& engine);
    explicit PhysicsWorld(Log& log);
    ~PhysicsWorld() override;

    // The engine's world, made with its first body or collider.
    static PhysicsWorld& Of(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);

    // Runs the fixed steps due after gameDelta more seconds of game time.
    void Advance(float gameDelta) override;
    // The game time the next Advance can step in whole.
    float MaxAdvance() const override;
    // Fixed steps run so far.
    std::int64_t StepCount() const { return _stepCount; }

    void Shutdown() override;

  private:
    friend class Collider;
    friend class PhysicsBody;
    class ContactListener;

    struct Contact {
        Collider* a;
        Collider* b;
        std::uint32_t bindingA;  // which fixture of each collider the event is about
        std::uint32_t bindingB;
        bool begin;
    };

    // Keeps notifications back while a change to bodies and fixtures is under way, so that no
    // handler runs in the middle of it; the outermost one delivers what the change produced.
    class ChangeScope {
      public:
        explicit ChangeScope(PhysicsWorld& world) : _world(world) { ++_world._changes; }
        ~ChangeScope() {
            if (--_world._changes == 0) {
                _world.Deliver();
            }
        }
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

      private:
        PhysicsWorld& _world;
    };

    b2World& World() { return *_world; }
    void Register(PhysicsBody& body);
    void Unregister(PhysicsBody& body);
    void RegisterFree(Collider& collider);
    void UnregisterFree(Collider& collider);

    void Queue(b2Fixture* a, b2Fixture* b, bool begin);
    // A collider freed while still in the world: nothing may point at it any more.
    void Forget(const Collider& collider);
    void StepOnce();
    void Deliver();
    void Dispatch(const Contact& contact);
    void Notify(SceneObject& receiver, Collider& other, bool enter);

    Log& _log;
    std::unique_ptr<ContactListener> _listener;
    std::unique_ptr<b2World> _world;
    std::vector<PhysicsBody*> _bodies;      // enabled rigidbodies, in no order
    std::vector<Collider*> _freeColliders;  // colliders on a body of their own
    std::vector<Contact> _queue;
    std::set<std::pair<const Collider*, const Collider*>> _touching;  // enters delivered
    double _accumulator = 0.0;
    std::int64_t _stepCount = 0;
    int _changes = 0;
    bool _stepping = false;
    bool _delivering = false;
    bool _shutdown = false;
    bool _dropWarned = false;
};

}  // namespace slicefall
