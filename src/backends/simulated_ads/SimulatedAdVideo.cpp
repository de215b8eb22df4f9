/*
 * Steps one ad through idle, loading, loaded and showing, using a single end time for both the
 * load and the countdown, so the owner must call `Advance` regularly with the same clock it passes
 * to `StartLoad` and `Show`.
 */
#include "backends/simulated_ads/SimulatedAdVideo.h"

namespace slicefall {

bool SimulatedAdVideo::StartLoad(double now) {
    if (_phase != Phase::Idle) {
        return false;
    }
    _phase = Phase::Loading;
    _phaseEnd = now + _settings.loadSeconds;
    return true;
}

bool SimulatedAdVideo::Show(double now) {
    if (_phase != Phase::Loaded) {
        return false;
    }
    _phase = Phase::Showing;
    _phaseEnd = now + _settings.videoSeconds;
    return true;
}

bool SimulatedAdVideo::Stop() {
    if (_phase != Phase::Showing) {
        return false;
    }
    _phase = Phase::Idle;
    return true;
}

SimulatedAdVideo::Outcome SimulatedAdVideo::Advance(double now, bool fill) {
    if (now < _phaseEnd) {
        return Outcome::None;
    }
    if (_phase == Phase::Loading) {
        // `fill` counts only at the moment the load ends, so changing it during a load still
        // decides the result.
        _phase = fill ? Phase::Loaded : Phase::Idle;
        return fill ? Outcome::Loaded : Outcome::LoadFailed;
    }
    if (_phase == Phase::Showing) {
        _phase = Phase::Idle;
        return Outcome::Finished;
    }
    // Idle and loaded videos end up here, since an old end time means nothing to them.
    return Outcome::None;
}

float SimulatedAdVideo::SecondsLeft(double now) const {
    if (_phase != Phase::Showing || now >= _phaseEnd) {
        return 0.0f;
    }
    return static_cast<float>(_phaseEnd - now);
}

}  // namespace slicefall
