#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lab/LabGame.h"
#include "lab/LabSample.h"

namespace slicefall {

// Every seed of 1..seeds on every data file, as many games at once as there are jobs, one
// engine per thread.
class LabRun {
  public:
    struct Game {
        std::string dataFile;
        std::uint64_t seed = 0;
        LabGame::Result result;
    };
    // What a progress line shows, read while the games run.
    struct Progress {
        std::atomic<int> gamesDone{0};
        std::atomic<std::int64_t> gameMillisecondsPlayed{0};
    };

    // Stops with the game's own one-line message at the first data file it would refuse.
    static void CheckData(const std::vector<std::string>& dataFiles);

    // The games in the order of data file, then seed, whichever finished first. A game that
    // throws stops the others at their next report of time played and is thrown again here.
    static std::vector<Game> Run(const std::vector<std::string>& dataFiles, int seeds,
                                 double gameSeconds, int jobs, Progress& progress);
};

}  // namespace slicefall
