/*
 * Small vector helpers that keep no state: component replacement, nearest point on a segment,
 * conversion between the XZ plane and 3D, random picks and clamping. Vectors come in by value, so
 * the edits change a copy and the caller's vector stays as it was. The shorter nearest-point
 * overloads forward to the fullest one, which holds all the geometry. The random picks advance the
 * generator the caller passes in.
 */
#include "game/util/VectorExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace slicefall {

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

Vector3 VectorExtensions::WithX(Vector3 vec, float x) {
    vec.x = x;
    return vec;
}

Vector3 VectorExtensions::WithY(Vector3 vec, float y) {
    vec.y = y;
    return vec;
}

Vector3 VectorExtensions::WithZ(Vector3 vec, float z) {
    vec.z = z;
    return vec;
}

Vector2 VectorExtensions::WithX(Vector2 vec, float x) {
    vec.x = x;
    return vec;
}

Vector2 VectorExtensions::WithY(Vector2 vec, float y) {
    vec.y = y;
    return vec;
}

Vector3 VectorExtensions::WithXY(Vector3 vec, float x, float y) {
    vec.x = x;
    vec.y = y;
    return vec;
}

Vector3 VectorExtensions::WithXZ(Vector3 vec, float x, float z) {
    vec.x = x;
    vec.z = z;
    return vec;
}

Vector3 VectorExtensions::WithYZ(Vector3 vec, float y, float z) {
    vec.y = y;
    vec.z = z;
    return vec;
}

Vector2 VectorExtensions::GetNearestPointToVector(Vector2 vec, Vector2 point) {
    float distance = 0.0f;
    bool endNearest = false;
    return GetNearestPointToVector(vec, point, distance, endNearest);
}

Vector2 VectorExtensions::GetNearestPointToVector(Vector2 vec, Vector2 point, float& distance) {
    bool endNearest = false;
    return GetNearestPointToVector(vec, point, distance, endNearest);
}

Vector2 VectorExtensions::GetNearestPointToVector(Vector2 vec, Vector2 point, float& distance,
                                                  bool& endNearest) {
    // An angle of 90 degrees or more at the origin puts the point's projection at or behind the
    // start, so the start is nearest.
    const float theta = Vector2::Angle(vec, point);
    if (theta >= 90.0f) {
        distance = point.Magnitude();
        endNearest = true;
        return Vector2::Zero();
    }
    // The same test at the far end. For vec (4, 0) and point (6, 3), (2, 3) against (-4, 0) is
    // over 90 degrees, so vec itself is returned.
    const float phi = Vector2::Angle(point - vec, -vec);
    if (phi >= 90.0f) {
        distance = (point - vec).Magnitude();
        endNearest = true;
        return vec;
    }
    const Vector2 direction = vec.Normalized();
    // A segment too short to have a direction is just its start; the projection below would
    // otherwise report a distance of 0 for any point.
    if (direction == Vector2::Zero()) {
        distance = point.Magnitude();
        endNearest = true;
        return Vector2::Zero();
    }
    endNearest = false;
    const float length = point.Magnitude();
    const float radians = theta * kDegreesToRadians;
    // The point's offset from the origin is the hypotenuse: sine gives the distance to the
    // segment, cosine the length along it. For vec (4, 0) and point (3, 3), theta is 45 degrees,
    // giving distance 3 and result (3, 0).
    distance = std::sin(radians) * length;
    return direction * (length * std::cos(radians));
}

Vector2 VectorExtensions::ToXZ(Vector3 vec) {
    return {vec.x, vec.z};
}

// Undoes ToXZ when given the dropped height: (1, 2, 3) becomes (1, 3), and y = 2 restores it.
Vector3 VectorExtensions::ToXZtoXYZ(Vector2 vec, std::optional<float> y) {
    return {vec.x, y.value_or(0.0f), vec.y};
}

float VectorExtensions::RandomWithIn(Random& random, Vector2 vec) {
    // Ordered here so (5, 2) draws exactly the values (2, 5) does.
    return random.Range(std::min(vec.x, vec.y), std::max(vec.x, vec.y));
}

std::int32_t VectorExtensions::RandomWithIn(Random& random, Vector2Int vec) {
    return random.Range(std::min(vec.x, vec.y), std::max(vec.x, vec.y));
}

// The lower bound is tested first, so with a reversed range (5, 2) a val of 3 gives 5, while 6
// gives 2.
float VectorExtensions::Clamp(Vector2 vec, float val) {
    if (val < vec.x) {
        return vec.x;
    }
    if (val > vec.y) {
        return vec.y;
    }
    return val;
}

}  // namespace slicefall
