#include "engine/core/FramePacer.h"

#include <stdexcept>
#include <thread>

namespace slicefall {

FramePacer::FramePacer(double framesPerSecond)
    : FramePacer(
          framesPerSecond, [] { return Clock::now(); },
          [](Clock::time_point until) { std::this_thread::sleep_until(until); }) {}

FramePacer::FramePacer(double framesPerSecond, NowFunction now, SleepFunction sleepUntil)
    : _now(std::move(now)), _sleepUntil(std::move(sleepUntil)) {
    SetFramesPerSecond(framesPerSecond);
    _last = _now();
}

void FramePacer::SetFramesPerSecond(double framesPerSecond) {
    if (!(framesPerSecond > 0.0)) {
        throw std::invalid_argument("frame rate must be positive");
    }
    _frame = std::chrono::duration<double>(1.0 / framesPerSecond);
}

float FramePacer::Pace() {
    // From the previous frame's end rather than a fixed schedule: a late frame is not made up
    // by rushing the next ones, and a waiting present is never fought with.
    const auto due = _last + std::chrono::duration_cast<Clock::duration>(_frame);
    if (_now() < due) {
        _sleepUntil(due);
    }
    const Clock::time_point now = _now();
    const std::chrono::duration<double> real = now - _last;
    _last = now;
    return static_cast<float>(real.count());
}

}  // namespace slicefall
