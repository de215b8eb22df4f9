#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class b2Body;

namespace slicefall {

class Transform;

// What a Box2D body last took from a transform, so game code's moves reach the body once and
// the body's own motion is not pushed back onto it.
class TransformSync {
  public:
    void Remember(const Transform& transform);
    void Remember(Vector3 position, Quaternion rotation) {
        _position = position;
        _rotation = rotation;
    }
    // Moves the body to the transform if the transform changed since it was last remembered.
    void Push(const Transform& transform, b2Body& body);

  private:
    Vector3 _position;
    Quaternion _rotation;
};

}  // namespace slicefall
