/*
 * Ties a collider to Box2D. While bound it has one fixture, either on the body of a PhysicsBody
 * found on its object or an ancestor, or on a kinematic body of its own. Bind sets this up and
 * Unbind takes it down; enabling, disabling and Rebuild run them inside a
 * PhysicsWorld::ChangeScope. A non-null _fixture means bound: the setters store their value for
 * the next Bind and touch Box2D only when there is something to update.
 */
#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <cmath>
#include <stdexcept>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"

namespace slicefall {

namespace {
constexpr float RADIANS_PER_DEGREE = Quaternion::kRadiansPerDegree;
// Box2D's defaults for solid contacts; triggers ignore them.
constexpr float DENSITY = 1.0f;
constexpr float FRICTION = 0.2f;

// Leaves z out, since only x and y reach Box2D.
bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

Collider::~Collider() {
    // Normally gone with OnDisable; this covers objects freed without their hooks.
    if (_fixture != nullptr) {
        Unbind();
        PhysicsWorld::Of(GetEngine()).Forget(*this);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    if (_fixture != nullptr) {
        _fixture->SetSensor(isTrigger);
    }
}

void Collider::SetLayer(std::uint16_t layer, std::uint16_t meets) {
    _layer = layer;
    _meets = meets;
    if (_fixture != nullptr) {
        // Box2D drops pairs that stop meeting at its next step, which reports their end.
        b2Filter filter = _fixture->GetFilterData();
        // Box2D lets a pair meet only when each side's mask holds the other's category, so both
        // colliders must name each other. Editing the fixture's current filter keeps its
        // groupIndex.
        filter.categoryBits = layer;
        filter.maskBits = meets;
        _fixture->SetFilterData(filter);
    }
}

// Concerns only a body of the collider's own; on a PhysicsBody the value just waits for a Bind
// that creates one.
void Collider::SetMaySleep(bool maySleep) {
    _maySleep = maySleep;
    if (_ownBody != nullptr) {
        _ownBody->SetSleepingAllowed(maySleep);
    }
}

bool Collider::IsSleeping() const {
    return _ownBody != nullptr && !_ownBody->IsAwake();
}

void Collider::SetOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        throw std::invalid_argument("collider offset must be finite");
    }
    // Stored only after the check, so a refused offset leaves the old one in force. The offset is
    // baked into the fixture's placement, hence the rebuild.
    _offset = offset;
    Rebuild();
}

// Bound, this is the body Bind recorded; unbound, it is the one a Bind would pick now.
PhysicsBody* Collider::AttachedBody() const {
    return _fixture != nullptr ? _rigidbody : FindRigidbody();
}

void Collider::Rebuild() {
    if (_fixture == nullptr) {
        return;
    }
    PhysicsWorld::ChangeScope change(PhysicsWorld::Of(GetEngine()));
    Unbind();
    Bind();
}

void Collider::OnEnable() {
    PhysicsWorld::ChangeScope change(PhysicsWorld::Of(GetEngine()));
    Bind();
}

void Collider::OnDisable() {
    PhysicsWorld::ChangeScope change(PhysicsWorld::Of(GetEngine()));
    Unbind();
}

// Starts at the collider's own object, so the nearest usable body wins; one that is disabled or
// has no Box2D body yet is passed over and the search goes on upwards.
PhysicsBody* Collider::FindRigidbody() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        for (PhysicsBody* body : t->Object().GetBehaviours<PhysicsBody>()) {
            if (body->_body != nullptr && body->IsActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::Bind() {
    PhysicsWorld& physics = PhysicsWorld::Of(GetEngine());
    const Transform& transform = GetTransform();
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const float angle = rotation.ZDegrees() * RADIANS_PER_DEGREE;
    PhysicsBody* rigidbody = FindRigidbody();
    b2Body* body = nullptr;
    if (rigidbody != nullptr) {
        body = rigidbody->_body;
    } else {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        // With a non-finite position the body stays at the origin, unturned, rather than handing
        // Box2D a NaN.
        if (IsFinite(position)) {
            def.position.Set(position.x, position.y);
            def.angle = angle;
        }
        def.allowSleep = _maySleep;
        def.awake = true;
        body = physics.World().CreateBody(&def);
        _ownBody = body;
        _sync.Remember(position, rotation);
        physics.RegisterFree(*this);
    }
    const Vector3 scale = transform.WorldScale();
    Placement placement;
    const Vector3 center = transform.TransformPoint(Vector3(_offset));
    if (IsFinite(center)) {
        // The fixture is placed in the body's frame: for a body at (10, 0) turned 90 degrees, a
        // world center of (10, 2) becomes (2, 0).
        const b2Vec2 local = body->GetLocalPoint(b2Vec2(center.x, center.y));
        placement.center = {local.x, local.y};
    }
    placement.angle = angle - body->GetAngle();
    // A mirrored object has a negative scale; -2 counts as 2, so shapes never get a negative size.
    placement.scale = {std::fabs(scale.x), std::fabs(scale.y)};
    b2FixtureDef def;
    def.isSensor = _isTrigger;
    def.filter.categoryBits = _layer;
    def.filter.maskBits = _meets;
    def.density = DENSITY;
    def.friction = FRICTION;
    // Leads from the fixture back to this collider, so the fixture must be gone before the
    // collider is.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    _fixture = AddShape(*body, def, placement);
    ++_binding;
    _rigidbody = rigidbody;
    if (rigidbody != nullptr) {
        rigidbody->RefreshMass();
    }
}

void Collider::Unbind() {
    if (_fixture == nullptr) {
        return;
    }
    PhysicsWorld& physics = PhysicsWorld::Of(GetEngine());
    b2Fixture* fixture = _fixture;
    // Cleared first, because destroying the fixture reports contact ends, and during those reports
    // the collider should already count as unbound.
    _fixture = nullptr;
    // Reports the end of every contact it had; the world delivers those after this change.
    fixture->GetBody()->DestroyFixture(fixture);
    if (_ownBody != nullptr) {
        physics.UnregisterFree(*this);
        physics.World().DestroyBody(_ownBody);
        _ownBody = nullptr;
    }
    // Comes after the fixture is destroyed, so the mass is worked out without it.
    if (PhysicsBody* rigidbody = _rigidbody) {
        _rigidbody = nullptr;
        rigidbody->RefreshMass();
    }
}

// Call only while the collider is bound to its own body; _ownBody is null otherwise.
void Collider::PushTransform() {
    _sync.Push(GetTransform(), *_ownBody);
}

}  // namespace slicefall
