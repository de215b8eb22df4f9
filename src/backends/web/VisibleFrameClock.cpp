/*
 * Gives the seconds since the previous frame, or one default frame when there is none.
 */
#include "backends/web/VisibleFrameClock.h"

#include <algorithm>

namespace slicefall {

double VisibleFrameClock::Next(double nowMilliseconds) {
    const double seconds =
        _last ? std::max(0.0, (nowMilliseconds - *_last) / 1000.0) : FIRST_FRAME_SECONDS;
    _last = nowMilliseconds;
    return seconds;
}

}  // namespace slicefall
