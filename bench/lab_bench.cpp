// The balance lab's default load (16 games of the bot on the shipped data) scaled down to a few
// game-minutes each, played at once on 1, 2, 4 and all cores: games a second and how many
// times faster than real time all games together run, in game time. LAB_BENCH_MINUTES sets the
// minutes a game (default 10); the lab's default run is 16 games of 240.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "lab/LabGame.h"
#include "lab/LabRun.h"

namespace slicefall {
namespace {

constexpr int kGames = 16;

double Minutes() {
    const char* set = std::getenv("LAB_BENCH_MINUTES");
    const double minutes = set != nullptr ? std::atof(set) : 10.0;
    return minutes > 0.0 ? minutes : 10.0;
}

void BM_LabGames(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    const double seconds = Minutes() * 60.0;
    for (auto _ : state) {
        LabRun::Progress progress;
        const std::vector<LabRun::Game> games =
            LabRun::Run({SLICEFALL_DATA_DIR "/game.json"}, kGames, seconds, jobs, progress);
        benchmark::DoNotOptimize(games.data());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["games_per_s"] =
        benchmark::Counter(kGames * iterations, benchmark::Counter::kIsRate);
    state.counters["x_real_time"] =
        benchmark::Counter(kGames * seconds * iterations, benchmark::Counter::kIsRate);
}

void Cores(benchmark::internal::Benchmark* bench) {
    const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (const int jobs : {1, 2, 4}) {
        if (jobs < all) {
            bench->Arg(jobs);
        }
    }
    bench->Arg(all);
}

BENCHMARK(BM_LabGames)->Apply(Cores)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
