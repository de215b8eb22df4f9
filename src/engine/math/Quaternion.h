/*
 * Builds, combines, blends and applies rotations held as four floats. AngleAxis turns degrees into
 * the sine and cosine of the half angle, and Euler chains three such turns. The two operator*
 * forms compose rotations or turn a vector. Turning a vector and Inverse are exact only at unit
 * length, which Normalized restores and Nlerp applies to its own result.
 */
#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace slicefall {

// A unit rotation. The game rotates about z only, but composition stays general.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation by the given degrees about z, then x, then y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
        // A product applies its right factor first, so the factors stand in the reverse of the
        // order of turning.
        return AngleAxis(yDegrees, {0, 1, 0}) * AngleAxis(xDegrees, {1, 0, 0}) *
               AngleAxis(zDegrees, {0, 0, 1});
    }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        const Vector3 unit = axis.Normalized();
        const float half = degrees * 0.5f * kRadiansPerDegree;
        const float s = std::sin(half);
        return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
    }
    // Angle about z in degrees, 0..360, for rotations about z.
    float ZDegrees() const {
        // atan2 gives half the angle, so doubling spans -360..360 before folding. For a turn of
        // -90: z = -0.707, w = 0.707, atan2 gives -45 degrees, doubled -90, and adding 360 returns
        // 270.
        float degrees = 2.0f * std::atan2(z, w) / kRadiansPerDegree;
        degrees = std::fmod(degrees, 360.0f);
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    }

    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    Quaternion Normalized() const {
        const float length = std::sqrt(Dot(*this, *this));
        if (length < 1e-6f) {
            return Identity();
        }
        return {x / length, y / length, z / length, w / length};
    }
    // Normalised linear interpolation along the shorter arc; t is clamped to 0..1.
    static Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        // q and -q are the same rotation; negating b when the dot product is negative keeps the
        // blend from going the long way round.
        const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
        const float u = 1.0f - t;
        return Quaternion{u * a.x + t * sign * b.x, u * a.y + t * sign * b.y,
                          u * a.z + t * sign * b.z, u * a.w + t * sign * b.w}
            .Normalized();
    }

    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        const Vector3 u{q.x, q.y, q.z};
        // Equals q * v * inverse(q) for a unit q, with two cross products instead of two
        // quaternion products.
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    // The conjugate, which undoes the rotation only while the length is 1.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    friend constexpr bool operator==(Quaternion a, Quaternion b) = default;

    static constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
};

}  // namespace slicefall
