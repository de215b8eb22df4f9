#include "engine/core/Random.h"

#include <algorithm>

namespace slicefall {

void Random::Seed(std::uint64_t seed) {
    _state = 0;
    _increment = (seed << 1u) | 1u;
    NextUInt();
    _state += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::Value01() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8u) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    const float value = min + (max - min) * Value01();
    // Rounding in the product may step just outside the bounds.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
    if (max <= min) {
        return min;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps the pick unbiased for spans that do not divide 2^32.
    const std::uint32_t limit = (0u - span) % span;
    std::uint32_t draw = NextUInt();
    while (draw < limit) {
        draw = NextUInt();
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + draw % span);
}

}  // namespace slicefall
