/*
 * Solves quadratics through the discriminant and evaluates quadratic easing curves and their
 * inverses.
 */
#include "game/util/AdvMath.h"

#include <algorithm>
#include <cmath>

#include "game/util/NoSolutionException.h"

namespace slicefall {

void AdvMath::SolveQuadratic(float a, float b, float c, float& solution1, float& solution2) {
    const float d = b * b + (-4.0f * a) * c;
    // A NaN discriminant fails this test too and flows on into NaN roots.
    if (d < 0.0f) {
        throw NoSolutionException();
    }
    const float r = std::sqrt(d);
    // For x^2 - 3x + 2 both d and r are 1, giving 2 and then 1.
    solution1 = (r - b) / (2.0f * a);
    solution2 = (-b - r) / (2.0f * a);
}

float AdvMath::EaseIn(float t) {
    return t * t;
}

float AdvMath::EaseOut(float t) {
    // At t = 0.25 this is 1 - 0.5625 = 0.4375, which InverseEaseOut turns back into 0.25.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

float AdvMath::InverseEaseIn(float normalizedValue) {
    return std::sqrt(std::clamp(normalizedValue, 0.0f, 1.0f));
}

float AdvMath::InverseEaseOut(float normalizedValue) {
    return 1.0f - std::sqrt(1.0f - std::clamp(normalizedValue, 0.0f, 1.0f));
}

}  // namespace slicefall
