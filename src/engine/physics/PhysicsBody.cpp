/*
 * Connects a rigidbody component to a Box2D body that exists only while the component is enabled.
 * Setters check their input, store it and pass it on to the body if there is one; CreateBody
 * starts from the stored values, and DestroyBody saves the velocities back. Creating or destroying
 * the body also moves colliders between bodies through Collider's Unbind and Bind. Mass is
 * reapplied by RefreshMass after each change of shapes or type, since Box2D derives its own.
 * PushTransform and PullTransform carry the pose between the transform and the body.
 */
#include "engine/physics/PhysicsBody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"

namespace slicefall {

namespace {
constexpr float RADIANS_PER_DEGREE = Quaternion::kRadiansPerDegree;

b2BodyType ToBox2D(PhysicsBody::Motion type) {
    switch (type) {
        case PhysicsBody::Motion::Kinematic:
            return b2_kinematicBody;
        case PhysicsBody::Motion::Static:
            return b2_staticBody;
        case PhysicsBody::Motion::Dynamic:
            break;
    }
    // Reached for Dynamic, and for a value outside the enum.
    return b2_dynamicBody;
}

bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Callers run this before they store anything, so a throw leaves the body as it was.
void RequireFinite(Vector2 v, const char* what) {
    if (!IsFinite(v)) {
        throw std::invalid_argument(std::string(what) + " must be finite");
    }
}

void RequireFinite(float value, const char* what) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument(std::string(what) + " must be finite");
    }
}

// Gathers the object's own colliders, then descends through the children. It does not stop at a
// nested rigidbody, so the caller must sort out which colliders belong to it.
void CollectColliders(SceneObject& object, std::vector<Collider*>& out) {
    for (Collider* collider : object.GetBehaviours<Collider>()) {
        out.push_back(collider);
    }
    for (Transform* child : object.GetTransform().Children()) {
        CollectColliders(child->Object(), out);
    }
}
}  // namespace

PhysicsBody::~PhysicsBody() {
    // Normally gone with OnDisable; this covers objects freed without their hooks.
    if (_body != nullptr) {
        DestroyBody();
    }
}

void PhysicsBody::SetBodyType(Motion type) {
    // Setting the same type again must not cost the body its contacts.
    if (type == _type) {
        return;
    }
    _type = type;
    if (_body != nullptr) {
        // A change of type drops the body's contacts, which counts as leaving.
        PhysicsWorld::ChangeScope change(PhysicsWorld::Of(GetEngine()));
        _body->SetType(ToBox2D(type));
        // SetType makes Box2D recompute the mass from the shapes, so ours is applied again.
        RefreshMass();
    }
}

Vector2 PhysicsBody::Position() const {
    if (_body != nullptr) {
        const b2Vec2 p = _body->GetPosition();
        return {p.x, p.y};
    }
    return GetTransform().Position().XY();
}

void PhysicsBody::SetPosition(Vector2 position) {
    RequireFinite(position, "position");
    Transform& transform = GetTransform();
    // The body has no z, so the transform's own is kept.
    transform.SetPosition({position.x, position.y, transform.Position().z});
    if (_body != nullptr) {
        _body->SetTransform(b2Vec2(position.x, position.y), _body->GetAngle());
        // Recorded after both have moved, so the remembered transform is the one the body now
        // matches.
        RememberTransform();
    }
}

Vector2 PhysicsBody::Velocity() const {
    if (_body != nullptr) {
        const b2Vec2 v = _body->GetLinearVelocity();
        return {v.x, v.y};
    }
    // Without a body, a static type reports zero while _velocity keeps its value for a later
    // change of type.
    return _type == Motion::Static ? Vector2::Zero() : _velocity;
}

void PhysicsBody::SetVelocity(Vector2 velocity) {
    RequireFinite(velocity, "velocity");
    // Stored even without a body, so that CreateBody can start with it.
    _velocity = velocity;
    if (_body != nullptr) {
        _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
}

float PhysicsBody::AngularVelocity() const {
    if (_body != nullptr) {
        return _body->GetAngularVelocity() / RADIANS_PER_DEGREE;
    }
    return _type == Motion::Static ? 0.0f : _angularVelocity;
}

void PhysicsBody::SetAngularVelocity(float degreesPerSecond) {
    RequireFinite(degreesPerSecond, "angular velocity");
    _angularVelocity = degreesPerSecond;
    if (_body != nullptr) {
        // Box2D works in radians, this class in degrees.
        _body->SetAngularVelocity(degreesPerSecond * RADIANS_PER_DEGREE);
    }
}

void PhysicsBody::SetGravityScale(float scale) {
    RequireFinite(scale, "gravity scale");
    _gravityScale = scale;
    if (_body != nullptr) {
        _body->SetGravityScale(scale);
    }
}

void PhysicsBody::SetMass(float mass) {
    RequireFinite(mass, "mass");
    // Zero and negative masses are raised to the minimum; AddForce divides by this value.
    _mass = mass < MIN_MASS ? MIN_MASS : mass;
    RefreshMass();
}

void PhysicsBody::SetLinearDrag(float drag) {
    RequireFinite(drag, "linear drag");
    // Negative damping would speed the body up instead of slowing it.
    _linearDrag = drag < 0.0f ? 0.0f : drag;
    if (_body != nullptr) {
        _body->SetLinearDamping(_linearDrag);
    }
}

void PhysicsBody::AddForce(Vector2 force, ForceMode mode) {
    RequireFinite(force, "force");
    // Tested before the branches, so that without a body a kinematic or static type gathers no
    // velocity or pending force either.
    if (_type != Motion::Dynamic) {
        return;
    }
    const b2Vec2 f(force.x, force.y);
    if (mode == ForceMode::Impulse) {
        if (_body != nullptr) {
            _body->ApplyLinearImpulseToCenter(f, true);
        } else {
            // No body to push yet, so the impulse becomes a change of the stored velocity: 6 on a
            // mass of 2 adds 3.
            _velocity += force / _mass;
        }
    } else if (_body != nullptr) {
        _body->ApplyForceToCenter(f, true);
    } else {
        // Forces add up here until CreateBody hands over their sum.
        _pendingForce += force;
    }
}

void PhysicsBody::OnEnable() {
    PhysicsWorld::ChangeScope change(PhysicsWorld::Of(GetEngine()));
    CreateBody();
    // Colliders that came first sit on bodies of their own (or a farther rigidbody's): take
    // them over. Those not yet in the world find this body when they enter it.
    std::vector<Collider*> colliders;
    CollectColliders(Object(), colliders);
    for (Collider* collider : colliders) {
        // Takes only colliders already in the world, not yet on this body, and with this as their
        // nearest usable rigidbody; one below a nearer active rigidbody stays where it is.
        if (collider->_fixture != nullptr && collider->_rigidbody != this &&
            collider->FindRigidbody() == this) {
            collider->Unbind();
            collider->Bind();
        }
    }
}

void PhysicsBody::OnDisable() {
    if (_body != nullptr) {
        PhysicsWorld::ChangeScope change(PhysicsWorld::Of(GetEngine()));
        DestroyBody();
    }
}

void PhysicsBody::CreateBody() {
    PhysicsWorld& physics = PhysicsWorld::Of(GetEngine());
    const Transform& transform = GetTransform();
    const Vector3 position = transform.Position();
    b2BodyDef def;
    def.type = ToBox2D(_type);
    def.position.Set(position.x, position.y);
    def.angle = transform.Rotation().ZDegrees() * RADIANS_PER_DEGREE;
    def.linearVelocity.Set(_velocity.x, _velocity.y);
    def.angularVelocity = _angularVelocity * RADIANS_PER_DEGREE;
    def.linearDamping = _linearDrag;
    def.gravityScale = _gravityScale;
    def.allowSleep = false;
    def.awake = true;
    _body = physics.World().CreateBody(&def);
    RefreshMass();
    // Handed over once and then cleared, so enabling the component again does not repeat the
    // force.
    if (_pendingForce.x != 0.0f || _pendingForce.y != 0.0f) {
        _body->ApplyForceToCenter(b2Vec2(_pendingForce.x, _pendingForce.y), true);
        _pendingForce = Vector2::Zero();
    }
    RememberTransform();
    physics.Register(*this);
}

void PhysicsBody::DestroyBody() {
    PhysicsWorld& physics = PhysicsWorld::Of(GetEngine());
    // Kept for when the body comes back.
    const b2Vec2 v = _body->GetLinearVelocity();
    _velocity = {v.x, v.y};
    _angularVelocity = _body->GetAngularVelocity() / RADIANS_PER_DEGREE;
    std::vector<Collider*> carried;
    // Collected before anything is unbound, because Unbind destroys fixtures and would break this
    // walk along the list.
    for (b2Fixture* f = _body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        carried.push_back(reinterpret_cast<Collider*>(f->GetUserData().pointer));
    }
    for (Collider* collider : carried) {
        // Must come before the body is destroyed: Box2D frees a body's fixtures with it, which
        // would leave the colliders holding dead pointers.
        collider->Unbind();
    }
    physics.Unregister(*this);
    physics.World().DestroyBody(_body);
    // Must be null before the colliders bind again, or FindRigidbody could pick this component and
    // its destroyed body.
    _body = nullptr;
    // Colliders that stay in the world move to the next rigidbody up, or to bodies of their own.
    for (Collider* collider : carried) {
        if (collider->IsActiveAndEnabled()) {
            collider->Bind();
        }
    }
}

void PhysicsBody::RefreshMass() {
    // Only dynamic bodies have a mass in Box2D. Without a body there is nothing to do, as
    // CreateBody calls this again.
    if (_body == nullptr || _type != Motion::Dynamic) {
        return;
    }
    // Box2D's mass comes from the shapes' areas; keep their distribution, scale it to ours.
    _body->ResetMassData();
    b2MassData data;
    _body->GetMassData(&data);
    const float centerSquared = b2Dot(data.center, data.center);
    // Mass taken from the shapes is the base: a single 2 by 1 box at density 1 has mass 2, so a
    // configured mass of 6 gives scale 3. A body without shapes gets 0 and thus no inertia.
    const float scale = data.mass > 0.0f ? _mass / data.mass : 0.0f;
    // Box2D gives the inertia about the body's origin, so the offset part is removed before
    // scaling and put back with the new mass. For that box centred at (1,0): I = 2.833, minus 2 is
    // 0.833, times 3 is 2.5, plus 6 gives 8.5.
    const float inertiaAtCenter = (data.I - data.mass * centerSquared) * scale;
    data.mass = _mass;
    data.I = inertiaAtCenter + _mass * centerSquared;
    // Box2D asserts a positive inertia about the centre; a sliver without one does not turn.
    if (!(inertiaAtCenter > 0.0f) || !(data.I - data.mass * centerSquared > 0.0f)) {
        // The second test repeats the subtraction because a far-off centre can swallow a tiny
        // inertia in rounding. Writing the tests as "not greater" also catches NaN.
        data.I = 0.0f;
    }
    _body->SetMassData(&data);
}

void PhysicsBody::RememberTransform() {
    _sync.Remember(GetTransform());
}

void PhysicsBody::PushTransform() {
    _sync.Push(GetTransform(), *_body);
}

void PhysicsBody::PullTransform() {
    // The simulation does not move static bodies, so their transform stays in charge.
    if (_type == Motion::Static) {
        return;
    }
    Transform& transform = GetTransform();
    const b2Vec2 p = _body->GetPosition();
    transform.SetPosition({p.x, p.y, transform.Position().z});
    // Rebuilt from the body's single angle, so a tilt about x or y is lost.
    transform.SetRotation(Quaternion::AngleAxis(_body->GetAngle() / RADIANS_PER_DEGREE, {0, 0, 1}));
    // Comes after both writes, so the remembered transform is the one the body produced.
    RememberTransform();
}

}  // namespace slicefall
