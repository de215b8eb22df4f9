#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/startup/PlayerPolicy.h"
#include "lab/LabGame.h"
#include "lab/LabSample.h"

namespace slicefall {

// Every seed of 1..seeds of every policy on every data file, as many games at once as there
// are jobs, one engine per thread. Under several processes (MPI ranks) each plays its share.
class LabRun {
  public:
    // A data file to play, and the name its samples go by (a sweep's variant is a file of its
    // own under a name that says what was scaled).
    struct Data {
        std::string label;
        std::string path;
    };
    struct Game {
        std::string dataFile;  // the label
        std::string policy;
        std::uint64_t seed = 0;
        LabGame::Result result;
    };
    // Of games 0, 1, 2, ... in the order Run gives them, this process plays those whose index
    // leaves `rank` after division by `processes`.
    struct Share {
        int rank = 0;
        int processes = 1;
        bool Mine(std::size_t game) const {
            return static_cast<int>(game % static_cast<std::size_t>(processes)) == rank;
        }
    };
    // What a progress line shows, read while the games run.
    struct Progress {
        std::atomic<int> gamesDone{0};
        std::atomic<std::int64_t> gameMillisecondsPlayed{0};
    };

    // Stops with the game's own one-line message at the first data file it would refuse.
    static void CheckData(const std::vector<std::string>& dataFiles);

    // The games in the order of data file, then policy, then seed, whichever finished first;
    // those of other processes' shares with empty results. A game that throws stops the others
    // at their next report of time played and is thrown again here.
    static std::vector<Game> Run(const std::vector<Data>& data,
                                 const std::vector<PlayerPolicy>& policies, int seeds,
                                 double gameSeconds, int jobs, Progress& progress,
                                 const Share& share = Share{0, 1});
    // Every data file under its own path, the cheapest-first bot alone.
    static std::vector<Game> Run(const std::vector<std::string>& dataFiles, int seeds,
                                 double gameSeconds, int jobs, Progress& progress);
};

}  // namespace slicefall
