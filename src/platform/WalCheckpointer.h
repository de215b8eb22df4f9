#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace slicefall {

// Copies a save's write-ahead log back into the database on a thread of its own, through a
// connection of its own, so the game thread never pays for a checkpoint. SQLite's automatic
// checkpoint would run inside whichever commit crosses the threshold and stall that frame for
// milliseconds. The game connection's commit hook only wakes this thread; a timer wakes it too,
// so a slowly growing log is folded back as well.
class WalCheckpointer {
  public:
    // Log size, in pages, at which a commit wakes the thread early.
    static constexpr int WAKE_PAGES = 256;
    static constexpr std::chrono::milliseconds PERIOD{1000};

    // Turns off the automatic checkpoint of gameDb, hooks its commits and starts the thread.
    // Throws std::runtime_error when the second connection cannot be opened; gameDb is then
    // left as it was.
    WalCheckpointer(sqlite3* gameDb, const std::filesystem::path& path);
    // Unhooks, stops and joins the thread and closes its connection. The final fold of the log
    // happens when the game connection, the last one, closes.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Checkpoints that found log pages to copy.
    std::uint64_t Checkpoints() const { return _checkpoints.load(std::memory_order_relaxed); }

  private:
    static int OnCommit(void* self, sqlite3* db, const char* schema, int pages);
    void Run();

    sqlite3* _gameDb;
    sqlite3* _db = nullptr;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    bool _due = false;
    // Set by the commit hook until the thread has run, so a commit pays for at most one
    // atomic exchange, not a lock, while a checkpoint is pending.
    std::atomic<bool> _signalled{false};
    std::atomic<std::uint64_t> _checkpoints{0};
    std::thread _thread;
};

}  // namespace slicefall
