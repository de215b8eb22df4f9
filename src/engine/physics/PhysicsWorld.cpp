#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

// Box2D times every island of every step with the system clock for a profile we never read.
// The library calls these through its symbol table, so ours stand in: no clock, no time.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

// Box2D asks whether a trigger and a shape touch through b2TestOverlap: the general distance
// solver, every step, for every pair whose bounding boxes touch (some 7 % of a headless run).
// Between circles and boxes, which all our colliders are, the plain distance settles nearly every
// pair far cheaper; a pair within a hair of touching, or of another kind, goes to the solver, so
// every answer is the solver's own. Ours stands in as the timers do; a Box2D linked in statically
// (the browser's) keeps its own.
#ifdef SLICEFALL_BOX2D_SHARED

namespace {

// Far above the float error of either measure, far below a step's motion.
constexpr float kUndecided = 1e-3f;

bool SolverOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                   const b2Transform& xfA, const b2Transform& xfB) {
    b2DistanceInput input;
    input.proxyA.Set(shapeA, indexA);
    input.proxyB.Set(shapeB, indexB);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance < 10.0f * b2_epsilon;
}

// From a point to a convex polygon's core, in the polygon's frame: 0 inside.
float DistanceToPolygon(b2Vec2 point, const b2PolygonShape& polygon) {
    bool inside = true;
    float nearest = b2_maxFloat;
    for (int32 i = 0; i < polygon.m_count; ++i) {
        const b2Vec2 from = polygon.m_vertices[i];
        const b2Vec2 edge = polygon.m_vertices[(i + 1) % polygon.m_count] - from;
        const b2Vec2 offset = point - from;
        inside = inside && b2Dot(polygon.m_normals[i], offset) <= 0.0f;
        const float along = std::clamp(b2Dot(offset, edge) / b2Dot(edge, edge), 0.0f, 1.0f);
        nearest = std::min(nearest, (offset - along * edge).Length());
    }
    return inside ? 0.0f : nearest;
}

// The distance between the shapes' cores and the sum of their radii, or false for a pair of
// another kind.
bool CoreDistance(const b2Shape* shapeA, const b2Shape* shapeB, const b2Transform& xfA,
                  const b2Transform& xfB, float& distance, float& radii) {
    if (shapeA->GetType() != b2Shape::e_circle) {
        return false;
    }
    const auto& circle = static_cast<const b2CircleShape&>(*shapeA);
    const b2Vec2 centre = b2Mul(xfA, circle.m_p);
    if (shapeB->GetType() == b2Shape::e_circle) {
        const auto& other = static_cast<const b2CircleShape&>(*shapeB);
        distance = b2Distance(centre, b2Mul(xfB, other.m_p));
        radii = circle.m_radius + other.m_radius;
        return true;
    }
    if (shapeB->GetType() == b2Shape::e_polygon) {
        const auto& polygon = static_cast<const b2PolygonShape&>(*shapeB);
        distance = DistanceToPolygon(b2MulT(xfB, centre), polygon);
        radii = circle.m_radius + polygon.m_radius;
        return true;
    }
    return false;
}

}  // namespace

bool b2TestOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                   const b2Transform& xfA, const b2Transform& xfB) {
    float distance = 0.0f;
    float radii = 0.0f;
    if (CoreDistance(shapeA, shapeB, xfA, xfB, distance, radii) ||
        CoreDistance(shapeB, shapeA, xfB, xfA, distance, radii)) {
        if (distance > radii + kUndecided) {
            return false;
        }
        if (distance < radii - kUndecided) {
            return true;
        }
    }
    return SolverOverlap(shapeA, indexA, shapeB, indexB, xfA, xfB);
}

#endif

namespace slicefall {

namespace {
// Box2D's recommended solver iterations.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
// A frame of three steps at time scale 3 must run three steps despite float rounding.
constexpr double STEP_TOLERANCE = 1e-6;

Collider* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

std::pair<const Collider*, const Collider*> PairKey(const Collider* a, const Collider* b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}
}  // namespace

// Only records; game code never runs inside a Box2D call.
class PhysicsWorld::ContactListener final : public b2ContactListener {
  public:
    explicit ContactListener(PhysicsWorld& world) : _world(world) {}
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (a->IsSensor() || b->IsSensor()) {
            _world.Queue(a, b, true);
        }
    }
    // Whether the pair was reported as entered is settled at delivery.
    void EndContact(b2Contact* contact) override {
        _world.Queue(contact->GetFixtureA(), contact->GetFixtureB(), false);
    }

  private:
    PhysicsWorld& _world;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : PhysicsWorld(engine.GetLog()) {}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    return engine.System<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(Log& log)
    : _log(log),
      _listener(std::make_unique<ContactListener>(*this)),
      _world(std::make_unique<b2World>(b2Vec2(DEFAULT_GRAVITY.x, DEFAULT_GRAVITY.y))) {
    _world->SetContactListener(_listener.get());
    // Only bodies that ask may sleep (Collider::SetMaySleep); the others are made awake for good.
    _world->SetAllowSleeping(true);
}

PhysicsWorld::~PhysicsWorld() = default;

Vector2 PhysicsWorld::Gravity() const {
    const b2Vec2 g = _world->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        throw std::invalid_argument("gravity must be finite");
    }
    _world->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld::Shutdown() {
    _shutdown = true;
    _queue.clear();
    _touching.clear();
}

void PhysicsWorld::Advance(float gameDelta) {
    if (_shutdown || !(gameDelta > 0.0f)) {
        return;
    }
    _accumulator += gameDelta;
    for (int steps = 0; _accumulator + STEP_TOLERANCE >= FIXED_STEP; ++steps) {
        if (steps == MAX_STEPS_PER_FRAME) {
            if (!_dropWarned) {
                _dropWarned = true;
                _log.Warning("Physics dropped " + std::to_string(_accumulator) +
                             " s of game time: more than " +
                             std::to_string(MAX_STEPS_PER_FRAME) + " steps in one frame");
            }
            _accumulator = 0.0;
            break;
        }
        _accumulator -= FIXED_STEP;
        StepOnce();
    }
}

float PhysicsWorld::MaxAdvance() const {
    if (_shutdown) {
        return std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(MAX_STEPS_PER_FRAME * static_cast<double>(FIXED_STEP) - _accumulator);
}

void PhysicsWorld::StepOnce() {
    for (PhysicsBody* body : _bodies) {
        body->PushTransform();
    }
    for (Collider* collider : _freeColliders) {
        collider->PushTransform();
    }
    _stepping = true;
    _world->Step(FIXED_STEP, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    _stepping = false;
    ++_stepCount;
    for (PhysicsBody* body : _bodies) {
        body->PullTransform();
    }
    Deliver();
}

void PhysicsWorld::Register(PhysicsBody& body) {
    body._worldIndex = _bodies.size();
    _bodies.push_back(&body);
}

void PhysicsWorld::Unregister(PhysicsBody& body) {
    PhysicsBody* last = _bodies.back();
    _bodies[body._worldIndex] = last;
    last->_worldIndex = body._worldIndex;
    _bodies.pop_back();
}

void PhysicsWorld::RegisterFree(Collider& collider) {
    collider._freeIndex = _freeColliders.size();
    _freeColliders.push_back(&collider);
}

void PhysicsWorld::UnregisterFree(Collider& collider) {
    Collider* last = _freeColliders.back();
    _freeColliders[collider._freeIndex] = last;
    last->_freeIndex = collider._freeIndex;
    _freeColliders.pop_back();
}

void PhysicsWorld::Queue(b2Fixture* a, b2Fixture* b, bool begin) {
    if (_shutdown) {
        return;
    }
    Collider* colliderA = ColliderOf(a);
    Collider* colliderB = ColliderOf(b);
    if (colliderA == nullptr || colliderB == nullptr) {
        return;
    }
    _queue.push_back({colliderA, colliderB, colliderA->_binding, colliderB->_binding, begin});
}

void PhysicsWorld::Forget(const Collider& collider) {
    for (Contact& contact : _queue) {
        if (contact.a == &collider || contact.b == &collider) {
            contact.a = nullptr;
            contact.b = nullptr;
        }
    }
    std::erase_if(_touching, [&collider](const auto& pair) {
        return pair.first == &collider || pair.second == &collider;
    });
}

void PhysicsWorld::Deliver() {
    // Inside a step or a change, or already delivering further up the stack: that one goes on.
    if (_stepping || _changes > 0 || _delivering || _shutdown) {
        return;
    }
    struct Delivering {
        PhysicsWorld& world;
        ~Delivering() {
            world._queue.clear();
            world._delivering = false;
        }
    } guard{*this};
    _delivering = true;
    // Handlers may append to the queue; those are delivered in this same pass.
    for (std::size_t i = 0; i < _queue.size() && !_shutdown; ++i) {
        const Contact contact = _queue[i];
        Dispatch(contact);
    }
}

void PhysicsWorld::Dispatch(const Contact& contact) {
    if (contact.a == nullptr) {
        return;
    }
    Collider& a = *contact.a;
    Collider& b = *contact.b;
    const auto key = PairKey(&a, &b);
    if (contact.begin) {
        // A fixture that is gone or replaced, or a collider on its way out, starts nothing.
        const bool current = a._fixture != nullptr && b._fixture != nullptr &&
                             a._binding == contact.bindingA && b._binding == contact.bindingB;
        if (!current || a.IsDestroying() || b.IsDestroying() || !_touching.insert(key).second) {
            return;
        }
    } else if (_touching.erase(key) == 0) {
        return;
    }
    Notify(a.Object(), b, contact.begin);
    Notify(b.Object(), a, contact.begin);
}

void PhysicsWorld::Notify(SceneObject& receiver, Collider& other, bool enter) {
    // Behaviours added by a handler are not told about a contact that came before them.
    std::vector<Behaviour*> receivers;
    receivers.reserve(receiver.Behaviours().size());
    for (const auto& behaviour : receiver.Behaviours()) {
        receivers.push_back(behaviour.get());
    }
    const char* hook = enter ? "OnTriggerEntered" : "OnTriggerLeft";
    for (Behaviour* behaviour : receivers) {
        // Destroyed ones stay in memory until the end of the frame, so this read is safe.
        if (!behaviour->IsActiveAndEnabled() || behaviour->IsDestroying()) {
            continue;
        }
        try {
            if (enter) {
                behaviour->OnTriggerEntered(other);
            } else {
                behaviour->OnTriggerLeft(other);
            }
        } catch (const std::exception& e) {
            _log.Error(std::string("Exception in ") + hook + " of '" + receiver.Name() +
                       "': " + e.what());
        } catch (...) {
            _log.Error(std::string("Exception in ") + hook + " of '" + receiver.Name() + "'");
        }
    }
}

}  // namespace slicefall
