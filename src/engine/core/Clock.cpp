/*
 * Builds local ticks from the system clock or a pinned value, and adds the offset on reading.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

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
    const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // The system clock counts UTC, so the zone's offset is added: one hour east adds 3600 *
    // 10,000,000 ticks.
    return kEpochTicks + sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

std::int64_t Clock::NowTicks() const {
    return (_pinned ? *_pinned : SystemLocalTicks()) + _offsetTicks;
}

void Clock::Advance(double seconds) {
    if (!_pinned) {
        // Pinned without the offset, which NowTicks adds; including it here would count it twice.
        _pinned = SystemLocalTicks();
    }
    *_pinned += SecondsToTicks(seconds);
}

}  // namespace slicefall
