#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace slicefall {

// The music as the mixer plays it: notes at sample offsets within a loop, ordered by offset.
struct Score {
    struct Note {
        std::int64_t at = 0;
        Voice voice;
    };

    int sampleRate = 0;
    // Samples from one start of the loop to the next.
    std::int64_t length = 0;
    std::vector<Note> notes;
};

}  // namespace slicefall
