#pragma once

namespace slicefall {

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend constexpr bool operator==(Color x, Color y) = default;
};

}  // namespace slicefall
