/*
 * Checks and stores a rectangle's size, and turns it into a Box2D polygon when Collider binds the
 * shape to a body.
 */
#include "engine/physics/BoxCollider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace slicefall {

void BoxCollider::SetSize(Vector2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        throw std::invalid_argument("box size must be finite");
    }
    _size = {std::max(std::fabs(size.x), MIN_EXTENT), std::max(std::fabs(size.y), MIN_EXTENT)};
    Rebuild();
}

b2Fixture* BoxCollider::AddShape(b2Body& body, const b2FixtureDef& def,
                                 const Placement& placement) const {
    b2PolygonShape shape;
    // The minimum is applied again after scaling, since a scale of 0 would flatten a valid size.
    // SetAsBox takes half extents: size 2 at scale 3 gives 3.
    const float halfWidth = std::max(_size.x * placement.scale.x, MIN_EXTENT) * 0.5f;
    const float halfHeight = std::max(_size.y * placement.scale.y, MIN_EXTENT) * 0.5f;
    shape.SetAsBox(halfWidth, halfHeight, b2Vec2(placement.center.x, placement.center.y),
                   placement.angle);
    b2FixtureDef withShape = def;
    // The shape may live on the stack because CreateFixture clones it.
    withShape.shape = &shape;
    return body.CreateFixture(&withShape);
}

}  // namespace slicefall
