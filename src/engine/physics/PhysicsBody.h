#pragma once

#include <cstddef>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/TransformSync.h"
#include "engine/scene/Behaviour.h"

class b2Body;

namespace slicefall {

// A 2D physics body for its scene object. The body exists while the behaviour is active and
// enabled (so bodies of inactive objects do not simulate) and takes in the colliders of its
// object and of descendants that have no nearer rigidbody. Its values are kept while it has no
// body and carried over when it gets one.
//
// Transform: after each step the body's position and z rotation are written to the object's
// transform (its z stays); before each step, a transform moved by game code moves the body there.
class PhysicsBody final : public Behaviour {
  public:
    enum class Motion { Dynamic, Kinematic, Static };

    // Below this a body would be flung by any contact; smaller masses are raised to it.
    static constexpr float MIN_MASS = 1e-4f;

    PhysicsBody() = default;
    ~PhysicsBody() override;

    Motion BodyType() const { return _type; }
    void SetBodyType(Motion type);

    Vector2 Position() const;
    void SetPosition(Vector2 position);
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // The whole body's mass, whatever the sizes of its colliders; 1 unless set.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Linear damping: the share of velocity lost per second, roughly.
    float LinearDrag() const { return _linearDrag; }
    void SetLinearDrag(float drag);

    // Force acts over the next fixed step (and only that one); Impulse changes the velocity at
    // once. Only dynamic bodies respond.
    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Collider;
    friend class PhysicsWorld;

    void CreateBody();
    void DestroyBody();
    void RefreshMass();
    void PushTransform();
    void PullTransform();
    void RememberTransform();

    b2Body* _body = nullptr;
    Motion _type = Motion::Dynamic;
    Vector2 _velocity;
    float _angularVelocity = 0.0f;  // degrees per second
    float _gravityScale = 1.0f;
    float _mass = 1.0f;
    float _linearDrag = 0.0f;
    Vector2 _pendingForce;  // added while there was no body; acts on its first step
    // The transform as the physics last left it; any other value was set by game code.
    TransformSync _sync;
    std::size_t _worldIndex = 0;
};

}  // namespace slicefall
