#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace slicefall {

namespace {

constexpr double kLookAheadSeconds = 0.0015;
constexpr double kReleaseSeconds = 0.12;

}  // namespace

Limiter::Limiter(int sampleRate)
    : _window(std::max<std::size_t>(2, static_cast<std::size_t>(kLookAheadSeconds * sampleRate))),
      _release(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * sampleRate)))),
      _needed(_window, 1.0f),
      _smoothed(_window, 1.0f),
      _delayed(_window, 0.0f) {}

void Limiter::Process(std::span<float> samples) {
    for (float& sample : samples) {
        const float size = std::fabs(sample);
        _needed[_at] = size > CEILING ? CEILING / size : 1.0f;
        // The least gain any sample in the window needs: every gain averaged below for the
        // sample now leaving was at most what that sample needs, so neither is the average.
        const float held = *std::min_element(_needed.begin(), _needed.end());
        _gain = std::min(held, _gain + (1.0f - _gain) * _release);
        _smoothed[_at] = _gain;
        float sum = 0.0f;
        for (const float g : _smoothed) {
            sum += g;
        }
        const float gain = sum / static_cast<float>(_window);
        const float leaving = _delayed[(_at + 1) % _window];
        _delayed[_at] = sample;
        sample = std::clamp(leaving * gain, -CEILING, CEILING);
        _at = (_at + 1) % _window;
    }
}

}  // namespace slicefall
