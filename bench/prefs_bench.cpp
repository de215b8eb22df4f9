// Per-frame cost of the save: the game writes two values (an int and a float) every frame, each
// its own committed transaction. Mean and worst frame of the store with its background
// checkpointer, against a bare SQLite connection doing the same upserts with its automatic
// checkpoint, whose worst frame is the stall the store keeps off the game thread. The worst
// frame is measured by hand and reported as the max_us counter.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/SqlitePrefStore.h"

namespace slicefall {
namespace {

constexpr int kFrames = 5000;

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

// Times each frame of the loop by hand; the framework's own timer gives the mean.
template <class Frame>
void RunFrames(benchmark::State& state, Frame frame) {
    using Clock = std::chrono::steady_clock;
    double worst = 0;
    double total = 0;
    int slow = 0;
    int index = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        frame(index++);
        const double micros =
            std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        worst = std::max(worst, micros);
        total += micros;
        slow += micros > 1000.0 ? 1 : 0;
    }
    state.counters["mean_us"] = total / index;
    state.counters["max_us"] = worst;
    state.counters["frames_over_1ms"] = slow;
}

void BM_StoreTwoWritesPerFrame(benchmark::State& state) {
    BenchFolder folder;
    Log log;
    SqlitePrefStore store(folder.path / "save.db", log);
    RunFrames(state, [&store](int frame) {
        store.SetInt("Money", frame);
        store.SetFloat("LevelProgress", static_cast<float>(frame) * 1e-4f);
    });
    state.counters["checkpoints"] = static_cast<double>(store.BackgroundCheckpoints());
}
BENCHMARK(BM_StoreTwoWritesPerFrame)
    ->Iterations(kFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// The same table and upserts on one plain connection, SQLite's automatic checkpoint left on.
void BM_BareSqliteAutoCheckpoint(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.path / "save.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                 " WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) "
                       "DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    const auto write = [upsert](const char* key, int kind, double value) {
        sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, kind);
        sqlite3_bind_double(upsert, 3, value);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    };
    RunFrames(state, [&write](int frame) {
        write("Money", 0, frame);
        write("LevelProgress", 1, static_cast<double>(static_cast<float>(frame) * 1e-4f));
    });
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteAutoCheckpoint)
    ->Iterations(kFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// Reads come from memory; the game reads money and progress often.
void BM_StoreRead(benchmark::State& state) {
    BenchFolder folder;
    Log log;
    SqlitePrefStore store(folder.path / "save.db", log);
    store.SetInt("Money", 1000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt("Money", 0));
    }
}
BENCHMARK(BM_StoreRead);

}  // namespace
}  // namespace slicefall

BENCHMARK_MAIN();
