#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/SoundParams.h"
#include "engine/data/DataFile.h"

namespace slicefall {

// Makes the game's sounds from their parameters, so that no recording ships: samples from -1
// to 1, mono. The noise comes from a generator of its own, so a sound is the same every time.
class Synth {
  public:
    static constexpr int SAMPLE_RATE = 22050;

    static std::vector<float> Render(const SoundParams& params, int sampleRate = SAMPLE_RATE);
    // A sound's parameters from the data file; a bad field throws a DataError naming it.
    static SoundParams Read(const DataFile::Node& node);
    // The wave, envelope, noise and volume alone: what the music's notes are made with.
    static SoundParams ReadTone(const DataFile::Node& node);
    // A number of `node` that must lie in low..high; the error names both ends.
    static float Ranged(const DataFile::Node& node, const char* field, float low, float high);
};

}  // namespace slicefall
