#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/TransformSync.h"
#include "engine/scene/Behaviour.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace slicefall {

class PhysicsBody;

// A 2D shape in the physics world, solid or a trigger (see PhysicsWorld for the notifications).
// It is in the world while active and enabled: disabling it or deactivating its object removes
// it, which counts as leaving whatever it touched.
//
// It rides on the body of the nearest rigidbody on its object or an ancestor; without one it gets
// a kinematic body of its own that follows its transform before every step (a moving blade needs
// no rigidbody). Box2D makes no contacts between two bodies that are not dynamic, so a trigger
// only sees dynamic bodies unless it has a dynamic rigidbody itself.
//
// The shape is placed from the transform (position, z rotation, scale) when the collider enters
// the world; a later change of the object's scale or of its place under its rigidbody's object
// takes effect when the collider is re-enabled. Changing a size, offset or the trigger flag
// applies at once; a new size or offset rebuilds the shape, which leaves and re-enters.
//
// Layers: a collider is on one or more layers (bits) and meets the layers of its mask; two
// colliders touch only when each is on a layer the other meets. Many colliders that never care
// about each other (a cloud of fruit) cost nothing when their layer does not meet itself.
class Collider : public Behaviour {
  public:
    // Smallest extent of a shape; Box2D rejects shapes without area.
    static constexpr float MIN_EXTENT = 1e-3f;
    static constexpr std::uint16_t DEFAULT_LAYER = 0x0001;
    static constexpr std::uint16_t ALL_LAYERS = 0xFFFF;

    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Centre of the shape in the object's local space.
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    std::uint16_t Layer() const { return _layer; }
    std::uint16_t Meets() const { return _meets; }
    // Applies at once: pairs that no longer meet leave.
    void SetLayer(std::uint16_t layer, std::uint16_t meets);

    // Whether its body of its own (it has no rigidbody) may sleep while it rests: a sleeping
    // body costs the step nothing, and still meets whatever moves into it (Box2D keeps a contact
    // up to date while either body is awake) and follows its transform when game code moves it.
    // For zones that only wait for fruit; off unless set.
    bool MaySleep() const { return _maySleep; }
    void SetMaySleep(bool maySleep);
    bool IsSleeping() const;

    // The rigidbody whose body carries this collider, or nullptr when it has a body of its own.
    PhysicsBody* AttachedBody() const;

  protected:
    Collider() = default;

    // Where the shape goes in its body's frame.
    struct Placement {
        Vector2 center;
        float angle = 0.0f;  // radians
        Vector2 scale{1.0f, 1.0f};
    };
    virtual b2Fixture* AddShape(b2Body& body, const b2FixtureDef& def,
                                const Placement& placement) const = 0;
    // Shape parameters changed: rebuild if in the world.
    void Rebuild();

    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class PhysicsWorld;
    friend class PhysicsBody;

    PhysicsBody* FindRigidbody() const;
    void Bind();
    void Unbind();
    void PushTransform();

    b2Fixture* _fixture = nullptr;
    b2Body* _ownBody = nullptr;         // when no rigidbody carries it
    PhysicsBody* _rigidbody = nullptr;  // the one whose body carries it
    std::uint32_t _binding = 0;         // counts fixtures made, to tell old contacts from new
    Vector2 _offset;
    bool _isTrigger = false;
    bool _maySleep = false;
    std::uint16_t _layer = DEFAULT_LAYER;
    std::uint16_t _meets = ALL_LAYERS;
    TransformSync _sync;
    std::size_t _freeIndex = 0;
};

}  // namespace slicefall
