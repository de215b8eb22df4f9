/*
 * Ties a scene object to a Box2D body that is created in OnEnable and destroyed in OnDisable.
 * Setters store their value in a field and also pass it to the body if there is one; CreateBody
 * loads the fields into a new body, and DestroyBody saves the velocities back. PushTransform
 * carries outside changes of the transform to the body, PullTransform carries the body's pose
 * back, and both share the last synced pose. Angles are degrees in this class's interface and
 * radians in Box2D.
 */
#include "platform/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/PhysicsWorld.h"

namespace slicefall {

namespace {
constexpr float RADIANS_PER_DEGREE = Quaternion::kRadiansPerDegree;

b2BodyType ToBox2D(Rigidbody2D::RigidbodyType type) {
    switch (type) {
        case Rigidbody2D::RigidbodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::RigidbodyType::Static:
            return b2_staticBody;
        case Rigidbody2D::RigidbodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The setters and AddForce call this first, so a NaN or an infinity throws before any field or the
// body has changed.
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

// Walks the whole subtree depth first, including colliders below a nested rigidbody; OnEnable
// sorts those out with FindRigidbody.
void CollectColliders(SceneObject& object, std::vector<Collider2D*>& out) {
    for (Collider2D* collider : object.GetBehaviours<Collider2D>()) {
        out.push_back(collider);
    }
    for (Transform* child : object.GetTransform().Children()) {
        CollectColliders(child->Object(), out);
    }
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // Normally gone with OnDisable; this covers objects freed without their hooks.
    if (_body != nullptr) {
        DestroyBody();
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType type) {
    if (type == _type) {
        return;
    }
    // Stored before the body is touched, because RefreshMass reads _type.
    _type = type;
    if (_body != nullptr) {
        // A change of type drops the body's contacts, which counts as leaving.
        PhysicsWorld::ChangeScope change(GetEngine().GetPhysics());
        _body->SetType(ToBox2D(type));
        // Box2D recomputes the mass from the shapes when the type changes, so the chosen mass has
        // to be put back.
        RefreshMass();
    }
}

Vector2 Rigidbody2D::Position() const {
    if (_body != nullptr) {
        const b2Vec2 p = _body->GetPosition();
        return {p.x, p.y};
    }
    return GetTransform().Position().XY();
}

void Rigidbody2D::SetPosition(Vector2 position) {
    RequireFinite(position, "position");
    Transform& transform = GetTransform();
    // The body has no z, so the transform keeps its own.
    transform.SetPosition({position.x, position.y, transform.Position().z});
    if (_body != nullptr) {
        _body->SetTransform(b2Vec2(position.x, position.y), _body->GetAngle());
        RememberTransform();
    }
}

Vector2 Rigidbody2D::Velocity() const {
    if (_body != nullptr) {
        const b2Vec2 v = _body->GetLinearVelocity();
        return {v.x, v.y};
    }
    // A static type reports zero without losing the stored velocity, which shows again if the type
    // changes while there is no body.
    return _type == RigidbodyType::Static ? Vector2::Zero() : _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    RequireFinite(velocity, "velocity");
    _velocity = velocity;
    if (_body != nullptr) {
        _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
}

float Rigidbody2D::AngularVelocity() const {
    if (_body != nullptr) {
        return _body->GetAngularVelocity() / RADIANS_PER_DEGREE;
    }
    return _type == RigidbodyType::Static ? 0.0f : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    RequireFinite(degreesPerSecond, "angular velocity");
    _angularVelocity = degreesPerSecond;
    if (_body != nullptr) {
        _body->SetAngularVelocity(degreesPerSecond * RADIANS_PER_DEGREE);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    RequireFinite(scale, "gravity scale");
    _gravityScale = scale;
    if (_body != nullptr) {
        _body->SetGravityScale(scale);
    }
}

void Rigidbody2D::SetMass(float mass) {
    RequireFinite(mass, "mass");
    // Anything below MIN_MASS is raised to it; AddForce divides by the result.
    _mass = mass < MIN_MASS ? MIN_MASS : mass;
    RefreshMass();
}

void Rigidbody2D::SetLinearDrag(float drag) {
    RequireFinite(drag, "linear drag");
    _linearDrag = drag < 0.0f ? 0.0f : drag;
    if (_body != nullptr) {
        _body->SetLinearDamping(_linearDrag);
    }
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode mode) {
    RequireFinite(force, "force");
    if (_type != RigidbodyType::Dynamic) {
        return;
    }
    const b2Vec2 f(force.x, force.y);
    if (mode == ForceMode::Impulse) {
        if (_body != nullptr) {
            _body->ApplyLinearImpulseToCenter(f, true);
        } else {
            // With no body the impulse becomes a velocity change at once: (6, 0) on a mass of 2
            // adds 3 to the x velocity.
            _velocity += force / _mass;
        }
    } else if (_body != nullptr) {
        _body->ApplyForceToCenter(f, true);
    } else {
        // A force needs a time step to act, so without a body it is summed up until CreateBody
        // applies it: (1, 0) and then (2, 0) arrive as (3, 0).
        _pendingForce += force;
    }
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld::ChangeScope change(GetEngine().GetPhysics());
    CreateBody();
    // Colliders that came first sit on bodies of their own (or a farther rigidbody's): take
    // them over. Those not yet in the world find this body when they enter it.
    std::vector<Collider2D*> colliders;
    CollectColliders(Object(), colliders);
    for (Collider2D* collider : colliders) {
        // Passes over colliders without a fixture, those already on this body and those whose own
        // rigidbody is another one.
        if (collider->_fixture != nullptr && collider->_rigidbody != this &&
            collider->FindRigidbody() == this) {
            // A Box2D fixture belongs to one body for its whole life, so changing bodies means
            // dropping it and making a new one.
            collider->Unbind();
            collider->Bind();
        }
    }
}

void Rigidbody2D::OnDisable() {
    if (_body != nullptr) {
        PhysicsWorld::ChangeScope change(GetEngine().GetPhysics());
        DestroyBody();
    }
}

void Rigidbody2D::CreateBody() {
    PhysicsWorld& physics = GetEngine().GetPhysics();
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
    // Applied once and then cleared, or the next enabling would push again. Box2D ignores the
    // force if the type is no longer dynamic.
    if (_pendingForce.x != 0.0f || _pendingForce.y != 0.0f) {
        _body->ApplyForceToCenter(b2Vec2(_pendingForce.x, _pendingForce.y), true);
        _pendingForce = Vector2::Zero();
    }
    // The body was just built from this pose, so the first PushTransform finds nothing to do.
    RememberTransform();
    physics.Register(*this);
}

void Rigidbody2D::DestroyBody() {
    PhysicsWorld& physics = GetEngine().GetPhysics();
    // Kept for when the body comes back.
    const b2Vec2 v = _body->GetLinearVelocity();
    _velocity = {v.x, v.y};
    _angularVelocity = _body->GetAngularVelocity() / RADIANS_PER_DEGREE;
    // Collected before any unbinding, so that the fixture list is not changed while it is being
    // walked.
    std::vector<Collider2D*> carried;
    for (b2Fixture* f = _body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        carried.push_back(reinterpret_cast<Collider2D*>(f->GetUserData().pointer));
    }
    // Has to come before the body is destroyed: Box2D frees a body's fixtures with it, and the
    // colliders would be left pointing at freed ones.
    for (Collider2D* collider : carried) {
        collider->Unbind();
    }
    physics.Unregister(*this);
    physics.World().DestroyBody(_body);
    // Cleared before the colliders bind again, so nothing reached from there can use the freed
    // body.
    _body = nullptr;
    // Colliders that stay in the world move to the next rigidbody up, or to bodies of their own.
    for (Collider2D* collider : carried) {
        if (collider->IsActiveAndEnabled()) {
            collider->Bind();
        }
    }
}

void Rigidbody2D::RefreshMass() {
    if (_body == nullptr || _type != RigidbodyType::Dynamic) {
        return;
    }
    // Box2D's mass comes from the shapes' areas; keep their distribution, scale it to ours.
    _body->ResetMassData();
    b2MassData data;
    _body->GetMassData(&data);
    const float centerSquared = b2Dot(data.center, data.center);
    // If Box2D reports no mass, the scale and with it the inertia become 0, and only the mass is
    // set.
    const float scale = data.mass > 0.0f ? _mass / data.mass : 0.0f;
    // Box2D gives the inertia about the body's origin, so the part due to the centre's offset is
    // taken off, the rest scaled, and the offset put back for the new mass. Shape mass 4, inertia
    // 10, centre (1, 0) and _mass 2 give (10 - 4) * 0.5 = 3 at the centre and 3 + 2 = 5 about the
    // origin.
    const float inertiaAtCenter = (data.I - data.mass * centerSquared) * scale;
    data.mass = _mass;
    data.I = inertiaAtCenter + _mass * centerSquared;
    // Box2D asserts a positive inertia about the centre; a sliver without one does not turn.
    if (!(inertiaAtCenter > 0.0f) || !(data.I - data.mass * centerSquared > 0.0f)) {
        data.I = 0.0f;
    }
    _body->SetMassData(&data);
}

void Rigidbody2D::RememberTransform() {
    const Transform& transform = GetTransform();
    _syncedPosition = transform.Position();
    _syncedRotation = transform.Rotation();
}

// Needs a live body. A transform still equal to the last synced pose is left alone, so the body's
// own pose is overwritten only after an outside change.
void Rigidbody2D::PushTransform() {
    const Transform& transform = GetTransform();
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    if (position == _syncedPosition && rotation == _syncedRotation) {
        return;
    }
    _syncedPosition = position;
    _syncedRotation = rotation;
    // A non-finite position is remembered but not handed over, so the body stays where it was.
    if (IsFinite(position.XY())) {
        _body->SetTransform(b2Vec2(position.x, position.y),
                            rotation.ZDegrees() * RADIANS_PER_DEGREE);
    }
}

void Rigidbody2D::PullTransform() {
    if (_type == RigidbodyType::Static) {
        return;
    }
    Transform& transform = GetTransform();
    const b2Vec2 p = _body->GetPosition();
    transform.SetPosition({p.x, p.y, transform.Position().z});
    // Only the turn about z comes from the body; any tilt about x or y is replaced.
    transform.SetRotation(Quaternion::AngleAxis(_body->GetAngle() / RADIANS_PER_DEGREE, {0, 0, 1}));
    // Without this the next PushTransform would take the body's own motion for an outside change
    // and set it on the body again.
    RememberTransform();
}

}  // namespace slicefall
