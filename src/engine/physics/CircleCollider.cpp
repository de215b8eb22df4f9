/*
 * Checks and stores a disc's radius, and turns it into a Box2D circle when Collider binds the
 * shape to a body.
 */
#include "engine/physics/CircleCollider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace slicefall {

void CircleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        throw std::invalid_argument("circle radius must be finite");
    }
    // A negative radius becomes the minimum; its sign is not dropped as it is for a box size.
    _radius = std::max(radius, MIN_EXTENT);
    Rebuild();
}

b2Fixture* CircleCollider::AddShape(b2Body& body, const b2FixtureDef& def,
                                    const Placement& placement) const {
    b2CircleShape shape;
    shape.m_p.Set(placement.center.x, placement.center.y);
    // Radius 0.5 at scale (2, 3) gives 1.5.
    shape.m_radius = std::max(_radius * std::max(placement.scale.x, placement.scale.y), MIN_EXTENT);
    b2FixtureDef withShape = def;
    withShape.shape = &shape;
    return body.CreateFixture(&withShape);
}

}  // namespace slicefall
