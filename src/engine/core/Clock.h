#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace slicefall {

// Local wall-clock time in ticks: 100-nanosecond units since 00:00 on 1 January of year 1,
// local time. An offset shifts it (to try offline rewards); tests may pin it. The machine's
// clock is read unless a platform gives one of its own (the browser's, whose C time is 32 bits).
class Clock {
  public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

    std::int64_t NowTicks() const;

    void SetOffsetSeconds(double seconds) { _offsetTicks = SecondsToTicks(seconds); }
    double OffsetSeconds() const { return static_cast<double>(_offsetTicks) / TICKS_PER_SECOND; }

    // A pinned clock stands still until moved; the offset still applies.
    void Pin(std::int64_t ticks) { _pinned = ticks; }
    void Advance(double seconds);
    void Unpin() { _pinned.reset(); }

    static std::int64_t SecondsToTicks(double seconds) {
        return static_cast<std::int64_t>(seconds * TICKS_PER_SECOND);
    }
    // Ticks of the local wall clock right now, no offset.
    static std::int64_t SystemLocalTicks();
    // Ticks of a local time given as milliseconds since 1970-01-01 00:00 on the local clock;
    // dates beyond what ticks hold give the nearest that does.
    static std::int64_t FromLocalUnixMilliseconds(double milliseconds);

    // Where the local wall clock is read from now on, in ticks; empty for the machine's.
    void SetLocalTime(std::function<std::int64_t()> source) { _source = std::move(source); }

  private:
    std::int64_t LocalTicks() const { return _source ? _source() : SystemLocalTicks(); }

    std::function<std::int64_t()> _source;
    std::int64_t _offsetTicks = 0;
    std::optional<std::int64_t> _pinned;
};

}  // namespace slicefall
