#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/startup/PlayerPolicy.h"
#include "lab/LabSample.h"

namespace slicefall {

// One game of the lab: the bot on a fresh in-memory save, set up as `slicefall --headless
// --autoplay --save :memory:` sets it up, played in frames of 1/60 s until a length of game
// time and seen at every game-minute. The bot's speed upgrades make game time run faster than
// the frames. It builds its own engine, so games on different threads share nothing.
//
// A casual policy plays visits instead: each one a game opened on the save the last one closed,
// with the clock moved on by the time away, so that the offline reward is paid as a player who
// comes back is paid it. Its minutes count the visits' game time and the time away.
class LabGame {
  public:
    struct Result {
        std::vector<LabSample> samples;
        // The frames played: `--frames` of the game binary's run of the same length.
        std::int64_t frames = 0;
        // What the game binary writes as the summary for the same seed, data and frames.
        std::string summary;
    };
    // Told now and then how many seconds of game time were played since it was last told.
    using TimePlayed = std::function<void(double)>;

    static Result Play(const std::string& dataFile, std::uint64_t seed, double gameSeconds,
                       const TimePlayed& played = nullptr, const PlayerPolicy& policy = {});
};

}  // namespace slicefall
