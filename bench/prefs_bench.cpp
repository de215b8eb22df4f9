// Per-frame cost of the save on the game thread. Every frame the game writes the level's
// progress (a float) and the time it was last played (a tick count as decimal text), then ends
// the frame. Each frame is timed by hand and reported as median, mean, 99th percentile and
// worst: the worst frame is the stall a player would see. The in-memory store is the floor; the
// file store hands its frames to its writer thread; a bare SQLite connection committing each
// write on the calling thread, with SQLite's automatic checkpoint, shows what that saves.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "backends/sqlite/SqlitePrefStore.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryPrefStore.h"

namespace slicefall {
namespace {

constexpr int FRAMES = 5000;
// Local time in ticks (100 ns since year 1) around the end of 2026, and one 60 Hz frame of it.
constexpr std::int64_t START_TICKS = 639'000'000'000'000'000;
constexpr std::int64_t TICKS_PER_FRAME = 166'667;

// A folder of this run's own, removed afterwards.
class BenchFolder {
  public:
    BenchFolder()
        : path(std::filesystem::temp_directory_path() /
               ("slicefall-prefs-bench-" + std::to_string(::getpid()) + "-" +
                std::to_string(_next++))) {
        std::filesystem::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;

  private:
    static inline int _next = 0;
};

// The rest of a save in play, so the writes land in a table of realistic size.
void FillSave(PrefStore& store) {
    store.SetInt("Money", 125'000);
    store.SetInt("CompletedLevel", 12);
    store.SetFloat("CurrentLevelTime", 95.0f);
    store.SetInt("ActiveCutterCount", 3);
    store.SetInt("FirstTime", 0);
    store.SetInt("HasBasicTutorialCompleted", 1);
    store.SetString("SystemProperties", R"([{"id":"income","level":14},{"id":"speed","level":9}])");
    for (int cutter = 0; cutter < 6; ++cutter) {
        store.SetString(std::to_string(cutter) + "_Properties",
                        R"([{"id":"damage","level":7},{"id":"size","level":3}])");
    }
}

void WriteFrame(PrefStore& store, int frame) {
    store.SetFloat("LevelProgress", static_cast<float>(frame % 6000) / 6000.0f);
    store.SetString("LastPlayedTime", std::to_string(START_TICKS + frame * TICKS_PER_FRAME));
    store.EndFrame();
}

// Times each frame by hand and reports the spread; the framework's own figure is the mean.
template <class Frame>
void RunFrames(benchmark::State& state, Frame frame) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int index = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        frame(index++);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const double mean =
        std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
    std::sort(micros.begin(), micros.end());
    const auto at = [&micros](double fraction) {
        return micros[static_cast<std::size_t>(fraction * static_cast<double>(micros.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["frames_over_1ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}

void BM_MemoryStoreFrame(benchmark::State& state) {
    MemoryPrefStore store;
    FillSave(store);
    RunFrames(state, [&store](int frame) { WriteFrame(store, frame); });
}
BENCHMARK(BM_MemoryStoreFrame)->Iterations(FRAMES)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_SqliteStoreFrame(benchmark::State& state) {
    BenchFolder folder;
    Log log;
    SqlitePrefStore store(folder.path / "save.db", log);
    FillSave(store);
    RunFrames(state, [&store](int frame) { WriteFrame(store, frame); });
    store.Flush();
    state.counters["commits"] = static_cast<double>(store.Commits());
    state.counters["checkpoints"] = static_cast<double>(store.BackgroundCheckpoints());
}
BENCHMARK(BM_SqliteStoreFrame)->Iterations(FRAMES)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// The store's file settings, table and upserts on one plain connection, with SQLite's automatic
// checkpoint run inside the commit that fills the log.
void BM_BareSqliteAutoCheckpoint(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder.path / "save.db").c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, "unix-excl");
    sqlite3_exec(db,
                 "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                 " WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) "
                       "DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    RunFrames(state, [upsert](int frame) {
        sqlite3_bind_text(upsert, 1, "LevelProgress", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_double(upsert, 3, static_cast<float>(frame % 6000) / 6000.0f);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        const std::string ticks = std::to_string(START_TICKS + frame * TICKS_PER_FRAME);
        sqlite3_bind_text(upsert, 1, "LastPlayedTime", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 2);
        sqlite3_bind_text(upsert, 3, ticks.c_str(), static_cast<int>(ticks.size()), SQLITE_STATIC);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    });
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteAutoCheckpoint)
    ->Iterations(FRAMES)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// Reads come from memory; the game reads money and progress often.
void BM_SqliteStoreRead(benchmark::State& state) {
    BenchFolder folder;
    Log log;
    SqlitePrefStore store(folder.path / "save.db", log);
    FillSave(store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt("Money", 0));
    }
}
BENCHMARK(BM_SqliteStoreRead);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
