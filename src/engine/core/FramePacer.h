#pragma once

#include <chrono>
#include <functional>

namespace slicefall {

// Holds a real-time loop to a frame rate: after a frame it sleeps whatever is left of the frame
// (nothing when presenting already waited for the display) and tells how long the frame really
// took, which is what the engine steps by.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    using NowFunction = std::function<Clock::time_point()>;
    using SleepFunction = std::function<void(Clock::time_point until)>;

    explicit FramePacer(double framesPerSecond = 60.0);
    // With a clock and a sleep of one's own, so a test can pace without waiting.
    FramePacer(double framesPerSecond, NowFunction now, SleepFunction sleepUntil);

    // Call once a frame, after presenting. The first call measures from construction.
    float Pace();

    double FrameSeconds() const { return _frame.count(); }
    // From the next frame on; a rate of 0 or less is refused (std::invalid_argument).
    void SetFramesPerSecond(double framesPerSecond);

  private:
    std::chrono::duration<double> _frame;
    NowFunction _now;
    SleepFunction _sleepUntil;
    Clock::time_point _last;
};

}  // namespace slicefall
