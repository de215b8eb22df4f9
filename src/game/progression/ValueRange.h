#pragma once

namespace slicefall {

// The values an upgradable property may take, both ends included.
struct ValueRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr bool Contains(float value) const { return value >= min && value <= max; }
};

}  // namespace slicefall
