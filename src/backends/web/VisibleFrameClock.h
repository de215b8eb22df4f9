#pragma once

#include <optional>

namespace slicefall {

// Turns the browser's animation-frame times into the frame lengths the engine steps by. While
// the page is hidden no frame runs; the first frame after it counts one ordinary frame, not the
// time away, which the game's last-played time already covers should the page close meanwhile.
class VisibleFrameClock {
  public:
    static constexpr double FIRST_FRAME_SECONDS = 1.0 / 60.0;

    // The frame's length in seconds, given the time of this frame in milliseconds.
    double Next(double nowMilliseconds);
    // The page was hidden: the next frame starts afresh.
    void Hide() { _last.reset(); }

  private:
    std::optional<double> _last;
};

}  // namespace slicefall
