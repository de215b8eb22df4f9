/*
 * Turns a changed transform into one Box2D teleport by comparing it with the remembered pose.
 */
#include "engine/physics/TransformSync.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/scene/Transform.h"

namespace slicefall {

void TransformSync::Remember(const Transform& transform) {
    Remember(transform.Position(), transform.Rotation());
}

void TransformSync::Push(const Transform& transform, b2Body& body) {
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    if (position == _position && rotation == _rotation) {
        return;
    }
    // Stored before the finiteness check, so even a refused position becomes the reference for
    // later calls.
    Remember(position, rotation);
    // Box2D asserts on non-finite positions; such a move is not passed on.
    if (std::isfinite(position.x) && std::isfinite(position.y)) {
        // The body keeps its velocity; 90 degrees goes in as about 1.571 radians.
        body.SetTransform(b2Vec2(position.x, position.y),
                          rotation.ZDegrees() * Quaternion::kRadiansPerDegree);
    }
}

}  // namespace slicefall
