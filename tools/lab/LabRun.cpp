/*
 * Plays the lab's games on several threads and returns them in a fixed order. The full list of
 * games is laid out before any thread starts, so a game's place doesn't depend on when it
 * finishes. Workers then draw their next game from a shared atomic counter until this process's
 * share runs out or a game fails. The first failure is kept and rethrown once the threads are
 * joined.
 */
#include "lab/LabRun.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/data/DataFile.h"
#include "game/startup/GameScenes.h"

namespace slicefall {

void LabRun::CheckData(const std::vector<std::string>& dataFiles) {
    for (const std::string& file : dataFiles) {
        GameScenes::Check(DataFile::Load(file));
    }
}

std::vector<LabRun::Game> LabRun::Run(const std::vector<std::string>& dataFiles, int seeds,
                                      double gameSeconds, int jobs, Progress& progress) {
    std::vector<Data> data;
    for (const std::string& file : dataFiles) {
        data.push_back({file, file});
    }
    return Run(data, {PlayerPolicy{}}, seeds, gameSeconds, jobs, progress);
}

std::vector<LabRun::Game> LabRun::Run(const std::vector<Data>& data,
                                      const std::vector<PlayerPolicy>& policies, int seeds,
                                      double gameSeconds, int jobs, Progress& progress,
                                      const Share& share) {
    struct Planned {
        const Data* data;
        const PlayerPolicy* policy;
        std::size_t index;  // into games
    };
    std::vector<Game> games;
    std::vector<Planned> mine;
    for (const Data& file : data) {
        for (const PlayerPolicy& policy : policies) {
            for (int seed = 1; seed <= seeds; ++seed) {
                if (share.Mine(games.size())) {
                    // Keeps an index instead of a pointer because games is still growing and may
                    // reallocate; data and policies stay put, so pointers into them hold.
                    mine.push_back({&file, &policy, games.size()});
                }
                games.push_back(Game{file.label, policy.name, static_cast<std::uint64_t>(seed), {}});
            }
        }
    }
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    const auto work = [&] {
        for (std::size_t i = next++; i < mine.size() && !failed; i = next++) {
            // Needs no lock: games has its final size by now, and each index is drawn by one
            // worker only.
            Game& game = games[mine[i].index];
            try {
                game.result = LabGame::Play(
                    mine[i].data->path, game.seed, gameSeconds,
                    [&](double played) {
                        progress.gameMillisecondsPlayed += std::llround(played * 1000.0);
                        // Throwing from the callback is what breaks off a game in progress after
                        // another has failed.
                        if (failed) {
                            throw std::runtime_error("stopped");
                        }
                    },
                    *mine[i].policy);
                for (LabSample& sample : game.result.samples) {
                    sample.dataFile = game.dataFile;
                }
                ++progress.gamesDone;
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                // The "stopped" exceptions land here too and must not replace the failure that
                // caused them.
                if (!failed) {
                    failure = std::current_exception();
                    failed = true;
                }
            }
        }
    };
    // 8 jobs for 3 games give 3 threads; an empty share still gives 1, which keeps clamp's upper
    // bound from falling below its lower.
    const int threads =
        std::clamp(jobs, 1, static_cast<int>(std::max<std::size_t>(1, mine.size())));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works as well.
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return games;
}

}  // namespace slicefall
