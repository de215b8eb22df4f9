#pragma once

#include <vector>

#include "engine/audio/Score.h"
#include "engine/audio/SoundParams.h"
#include "engine/data/DataFile.h"

namespace slicefall {

// The music from the data file: a few written phrases (sections), the ways each may be played
// (variations), and the order they come in (form). The whole form is one pass of the loop, so
// the music goes that long before it repeats.
struct MusicParams {
    struct Section {
        // Hz, 0 for a rest, each lasting its number of steps.
        std::vector<float> notes;
        std::vector<int> steps;
    };
    struct Variation {
        float transpose = 0.0f;  // semitones
        float volume = 1.0f;
        // Only every n-th note of the phrase plays; the others rest.
        int every = 1;
        // An octave-low note under the start of each bar.
        bool bass = false;
    };
    struct Part {
        int section = 0;
        int variation = 0;
    };

    SoundParams tone;
    float step = 0.25f;  // seconds
    std::vector<Section> sections;
    std::vector<Variation> variations;
    std::vector<Part> form;
};

class Composer {
  public:
    // Steps in a bar: where accents and bass notes fall.
    static constexpr int BAR = 8;

    // A bad field throws a DataError naming it.
    static MusicParams Read(const DataFile::Node& node);
    // Every note made once and shared by each place it is played.
    static Score Compose(const MusicParams& params, int sampleRate);
    // Seconds of one pass of the form.
    static double Length(const MusicParams& params);
};

}  // namespace slicefall
