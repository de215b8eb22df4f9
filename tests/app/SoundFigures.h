#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace slicefall::testing {

// A 16-bit mono WAV as --audio-out writes it; throws std::runtime_error for anything else.
struct Wav {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};
Wav ReadWav(const std::filesystem::path& path);

// What a listener of hours would complain of, measured on the samples.
struct SoundFigures {
    // Samples at 16-bit full scale, either way.
    std::int64_t clipped = 0;
    // Of the 50 ms windows, the share whose RMS is above -30 dBFS (1.0 being full scale).
    double loudShare = 0.0;
};
SoundFigures Measure(const Wav& wav);

// The shortest lag from 1 s up to `longest` seconds at which the loudness repeats: the
// loudness of 50 ms windows (taken every 10 ms, in dB, floored at -60) from the first sound
// on, set against itself that lag later, differs by less than 2 dB on average. None when it
// does not repeat within `longest` (at most half the sound from its first sound on).
std::optional<double> LoudnessRepeat(const Wav& wav, double longest);

}  // namespace slicefall::testing
