/*
 * Reads local time as ticks, from the system, a given source or a pinned value, and converts Unix
 * milliseconds to the same scale. The offset stays apart from the pinned value and is added only
 * when the time is asked for.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace slicefall {

namespace {
// Ticks from 0001-01-01 to the Unix epoch 1970-01-01.
constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000;
}  // namespace

std::int64_t Clock::SystemLocalTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Nanoseconds over 100 are ticks. The zone's offset is in seconds east of UTC, so one hour
    // ahead adds 36,000,000,000 ticks.
    const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    return kEpochTicks + sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

std::int64_t Clock::FromLocalUnixMilliseconds(double milliseconds) {
    constexpr std::int64_t kTicksPerMillisecond = TICKS_PER_SECOND / 1000;
    constexpr double kLatest = static_cast<double>(
        (std::numeric_limits<std::int64_t>::max() - kEpochTicks) / kTicksPerMillisecond);
    constexpr double kEarliest = static_cast<double>(
        (std::numeric_limits<std::int64_t>::min() + kEpochTicks) / kTicksPerMillisecond);
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(milliseconds)) {
        return kEpochTicks;
    }
    // Whole milliseconds and the rest apart: their product as one double would round.
    const double held = std::clamp(milliseconds, kEarliest, kLatest);
    const double whole = std::trunc(held);
    return kEpochTicks + static_cast<std::int64_t>(whole) * kTicksPerMillisecond +
           std::llround((held - whole) * kTicksPerMillisecond);
}

std::int64_t Clock::NowTicks() const {
    return (_pinned ? *_pinned : LocalTicks()) + _offsetTicks;
}

void Clock::Advance(double seconds) {
    if (!_pinned) {
        // Pins the reading without the offset, because NowTicks adds that itself and would
        // otherwise count it twice.
        _pinned = LocalTicks();
    }
    *_pinned += SecondsToTicks(seconds);
}

}  // namespace slicefall
