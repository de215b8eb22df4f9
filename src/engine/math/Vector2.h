/*
 * Provides arithmetic, length, angle and interpolation for pairs of floats. Normalized and
 * Distance build on Magnitude, and the compound operators on the plain ones. Operations return new
 * values; only += and -= change their left operand.
 */
#pragma once

#include <cmath>

namespace slicefall {

// A 2D float vector in world units; a plain value passed by copy.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Vectors this short have no reliable direction and normalize to zero.
    Vector2 Normalized() const {
        const float length = Magnitude();
        return length > 1e-5f ? Vector2{x / length, y / length} : Zero();
    }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        return Vector2{a.x - b.x, a.y - b.y}.Magnitude();
    }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to) {
        // Takes one square root of the product of squared lengths rather than two. For (1,0) and
        // (0,2) this is sqrt(1 * 4) = 2, the cosine is 0 and the result 90.
        const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        float cosine = Dot(from, to) / denominator;
        // Rounding can push the cosine of parallel vectors just past 1, where acos would return
        // NaN.
        cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
        return std::acos(cosine) * 57.29578f;
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // t is not clamped: from (0,0) to (10,0), t = 1.5 gives (15,0).
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Compares exactly, without tolerance, so results that differ only by rounding are unequal.
    friend constexpr bool operator==(Vector2 a, Vector2 b) = default;
};

}  // namespace slicefall
