#pragma once

#include <cstdint>

namespace slicefall {

// A 2D integer vector; the game uses it for integer ranges.
struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend constexpr bool operator==(Vector2Int a, Vector2Int b) = default;
};

}  // namespace slicefall
