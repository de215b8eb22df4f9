#pragma once

#include <cstdint>

namespace slicefall {

// The browser's local wall clock in the engine's ticks, read at full width from the page's Date:
// Emscripten's C time_t is 32 bits and wraps in January 2038.
class BrowserLocalTime {
  public:
    static std::int64_t Ticks();
};

}  // namespace slicefall
