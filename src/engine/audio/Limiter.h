#pragma once

#include <span>
#include <vector>

namespace slicefall {

// Keeps the mix under a ceiling without clipping it: it looks a few milliseconds ahead, so the
// gain is already down when a peak arrives, and comes back up slowly, so a dense stretch is
// turned down as a whole rather than chopped. The output lags the input by Latency() samples.
class Limiter {
  public:
    // About -1 dBFS: room for the rounding to 16 bits.
    static constexpr float CEILING = 0.89f;

    explicit Limiter(int sampleRate);

    // In place: each sample in leaves as the sample Latency() places before it.
    void Process(std::span<float> samples);
    int Latency() const { return static_cast<int>(_window) - 1; }

  private:
    std::size_t _window;
    float _release;
    // Rings of the last `_window` needed gains, smoothed gains and input samples.
    std::vector<float> _needed, _smoothed, _delayed;
    std::size_t _at = 0;
    float _gain = 1.0f;
};

}  // namespace slicefall
