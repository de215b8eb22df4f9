#pragma once

#include "engine/physics/Collider.h"

namespace slicefall {

// A rectangle, turned with the object's z rotation and sized by its scale.
class BoxCollider final : public Collider {
  public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

  protected:
    b2Fixture* AddShape(b2Body& body, const b2FixtureDef& def,
                        const Placement& placement) const override;

  private:
    Vector2 _size{1.0f, 1.0f};
};

}  // namespace slicefall
