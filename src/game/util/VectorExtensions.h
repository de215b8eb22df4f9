#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"

namespace slicefall {

class Random;

// Stateless helpers on the platform's vector types. The random picks draw from the current
// engine's random source.
class VectorExtensions {
  public:
    static Vector3 WithX(Vector3 vec, float x);
    static Vector3 WithY(Vector3 vec, float y);
    static Vector3 WithZ(Vector3 vec, float z);
    static Vector2 WithX(Vector2 vec, float x);
    static Vector2 WithY(Vector2 vec, float y);
    static Vector3 WithXY(Vector3 vec, float x, float y);
    static Vector3 WithXZ(Vector3 vec, float x, float z);
    static Vector3 WithYZ(Vector3 vec, float y, float z);

    // The point of the segment from the origin to vec nearest to point.
    static Vector2 GetNearestPointToVector(Vector2 vec, Vector2 point);
    static Vector2 GetNearestPointToVector(Vector2 vec, Vector2 point, float& distance);
    // endNearest tells whether the result is one of the segment's ends.
    static Vector2 GetNearestPointToVector(Vector2 vec, Vector2 point, float& distance,
                                           bool& endNearest);

    static Vector2 ToXZ(Vector3 vec);
    // (vec.x, y, vec.y); an absent y counts as 0.
    static Vector3 ToXZtoXYZ(Vector2 vec, std::optional<float> y = std::nullopt);

    // Uniform in [smaller, larger] of the two components, whichever order they come in.
    static float RandomWithIn(Random& random, Vector2 vec);
    // Uniform in [smaller, larger); equal components give that value.
    static std::int32_t RandomWithIn(Random& random, Vector2Int vec);

    // val clamped to vec.x .. vec.y; the range is taken as given, not reordered.
    static float Clamp(Vector2 vec, float val);
};

}  // namespace slicefall
