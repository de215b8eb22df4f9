#pragma once

#include "engine/physics/Collider.h"

namespace slicefall {

// A disc; its radius grows with the larger of the object's x and y scale.
class CircleCollider final : public Collider {
  public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

  protected:
    b2Fixture* AddShape(b2Body& body, const b2FixtureDef& def,
                        const Placement& placement) const override;

  private:
    float _radius = 0.5f;
};

}  // namespace slicefall
