#include "backends/web/BrowserLocalTime.h"

#include <emscripten.h>

#include "engine/core/Clock.h"

namespace slicefall {
namespace {

// Milliseconds since 1970 on the local clock, whole, exact in a double for any date Date holds.
// clang-format off
EM_JS(double, JsLocalMilliseconds, (), {
    const now = new Date();
    return now.getTime() - now.getTimezoneOffset() * 60000;
});
// clang-format on

}  // namespace

std::int64_t BrowserLocalTime::Ticks() {
    return Clock::FromLocalUnixMilliseconds(JsLocalMilliseconds());
}

}  // namespace slicefall
