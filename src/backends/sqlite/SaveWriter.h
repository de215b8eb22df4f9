#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "backends/sqlite/SaveBatch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace slicefall {

// Commits the save's changes on a thread of its own, so the game thread never waits for the
// disk. Whole frames are queued; changes to a key coalesce to its last value; at most one
// transaction is committed per interval, holding every frame queued since the last one, and the
// thread wakes only for that commit or for the first frame after a quiet spell. A
// failed commit is rolled back and its changes stay queued (under any newer ones), so once the
// disk takes writes again everything since the last good commit reaches it. The same thread
// folds the write-ahead log back into the file and truncates it once it passes a size.
class SaveWriter {
  public:
    static constexpr std::chrono::milliseconds INTERVAL{250};
    // Log pages (of the save's 1 KiB pages) after which a commit is followed by a checkpoint.
    static constexpr int CHECKPOINT_PAGES = 256;

    struct Status {
        bool failing = false;
        // What the last failed commit reported; empty while writes succeed.
        std::string error;
    };

    // Takes over db, which must hold our table and be used by no other thread from now on;
    // it is closed when the writer goes. Throws std::runtime_error when the statements cannot
    // be prepared.
    SaveWriter(sqlite3* db, bool wal, std::chrono::milliseconds interval = INTERVAL);
    // Commits what is queued (one last try), stops the thread and closes db.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues one frame's changes; returns at once.
    void Queue(SaveBatch&& frame);
    // Commits everything queued so far now, and waits until it is on disk or has failed.
    void Flush();

    Status CurrentStatus() const;
    std::uint64_t Commits() const;
    std::uint64_t Checkpoints() const;
    // Times the writer thread was woken (for tests and benchmarks).
    std::uint64_t Wakeups() const;

  private:
    void Run();
    // Writes the batch in one transaction; on failure rolls back and returns the error.
    bool Commit(const SaveBatch& batch, std::string& error);
    bool Step(sqlite3_stmt* statement, std::string& error);
    bool Exec(const char* sql, std::string& error);
    void CheckpointIfLong();
    static int OnWalCommit(void* self, sqlite3* db, const char* schema, int pages);

    sqlite3* _db;
    const bool _wal;
    const std::chrono::milliseconds _interval;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    // Written by the commit hook, read after the commit, both on the writer thread.
    int _walPages = 0;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _served;
    SaveBatch _queued;
    std::uint64_t _flushRequests = 0;
    std::uint64_t _flushesServed = 0;
    bool _stop = false;
    // Waiting for a first frame, with no commit due.
    bool _idle = false;
    std::uint64_t _wakeups = 0;
    Status _status;
    std::uint64_t _commits = 0;
    std::uint64_t _checkpoints = 0;
    std::thread _thread;
};

}  // namespace slicefall
