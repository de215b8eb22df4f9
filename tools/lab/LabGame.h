#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lab/LabSample.h"

namespace slicefall {

// One game of the lab: the bot on a fresh in-memory save, set up as `slicefall --headless
// --autoplay --save :memory:` sets it up, played for a number of frames of 1/60 s and seen at
// every game-minute. It builds its own engine, so games on different threads share nothing.
class LabGame {
  public:
    struct Result {
        std::vector<LabSample> samples;
        // What the game binary writes as the summary for the same seed, data and length.
        std::string summary;
    };
    // Told now and then how many frames were played since it was last told.
    using FramesPlayed = std::function<void(std::int64_t)>;

    // The frames `--seconds seconds` plays, counted as the game binary counts them.
    static std::int64_t FramesOf(double seconds);

    static Result Play(const std::string& dataFile, std::uint64_t seed, std::int64_t frames,
                       const FramesPlayed& played = nullptr);
};

}  // namespace slicefall
