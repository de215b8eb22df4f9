#pragma once

namespace slicefall {

// Stateless float helpers: a real-root quadratic solver and quadratic easing curves.
class AdvMath {
  public:
    // Roots of a*x^2 + b*x + c = 0; solution1 takes +sqrt(d). Throws NoSolutionException when
    // the discriminant is negative, leaving both outputs untouched. a = 0 is not special-cased:
    // the division gives infinities or NaN.
    static void SolveQuadratic(float a, float b, float c, float& solution1, float& solution2);

    // Neither clamps t.
    static float EaseIn(float t);
    static float EaseOut(float t);
    // Both clamp their input to 0..1 first, so they invert the curves on 0..1.
    static float InverseEaseIn(float normalizedValue);
    static float InverseEaseOut(float normalizedValue);
};

}  // namespace slicefall
