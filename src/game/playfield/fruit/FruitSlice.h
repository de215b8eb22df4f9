#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class PhysicsBody;
class SceneObject;
class SpriteRenderer;

// One half of a cut fruit. It fakes a spin about its vertical axis by squashing its picture
// horizontally, and shrinks as it flies.
class FruitSlice : public Behaviour {
  public:
    // Scene wiring, set by the builder before creation.
    void SetCenter(SceneObject* center) { _center = center; }
    SceneObject* Center() const { return _center.Get(); }
    // The pictures in drawing order: each draws one above the one before.
    void SetRendersInSortingOrder(std::vector<SpriteRenderer*> renderers);
    void SetRigid(PhysicsBody* rigid);

    // Sorting order of the first picture; writing gives picture i the value + i.
    int Order() const;
    void SetOrder(int order);
    float Angle() const { return _angle; }
    void SetAngle(float angle);
    PhysicsBody* Rigid();
    float LocalAngularVelocity() const { return _localAngularVelocity; }
    void SetLocalAngularVelocity(float degreesPerSecond) {
        _localAngularVelocity = degreesPerSecond;
    }

    // A force over the next physics step, not an impulse.
    void ApplyForce(Vector2 force);

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    Ref<SceneObject> _center;
    std::vector<Ref<SpriteRenderer>> _rendersInSortingOrder;
    float _angle = 0.0f;
    Ref<PhysicsBody> _rigid;
    float _localAngularVelocity = 0.0f;
};

}  // namespace slicefall
