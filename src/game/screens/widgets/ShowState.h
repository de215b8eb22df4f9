#pragma once

#include <cstdint>

namespace slicefall {

// Where a panel is in its show/hide cycle. The values are stored, so they never change.
enum class ShowState : std::int32_t {
    ShowAnimation = 0,
    Show = 1,
    HideAnimation = 2,
    Hide = 3,
};

}  // namespace slicefall
