#pragma once

#include <cmath>

namespace slicefall {

// Nearest integer with exact halves going to the even neighbour, whatever the floating-point
// environment's rounding mode is.
inline float RoundHalfEven(float x) {
    if (!std::isfinite(x)) {
        return x;
    }
    const float below = std::floor(x);
    const float fraction = x - below;  // exact for floats
    if (fraction > 0.5f) {
        return below + 1.0f;
    }
    if (fraction < 0.5f) {
        return below;
    }
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

}  // namespace slicefall
