#include "platform/WalCheckpointer.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace slicefall {

WalCheckpointer::WalCheckpointer(sqlite3* gameDb, const std::filesystem::path& path)
    : _gameDb(gameDb) {
    // The game connection's way of locking and sharing the log's index, whatever it is.
    sqlite3_vfs* vfs = nullptr;
    sqlite3_file_control(gameDb, "main", SQLITE_FCNTL_VFS_POINTER, &vfs);
    // Only this thread uses the connection, so SQLite's per-connection mutex is not needed.
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             vfs != nullptr ? vfs->zName : nullptr);
    // A connection opens the file, and so the log, lazily: until it has read something, a
    // checkpoint through it finds no log at all.
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(_db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const std::string message = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        sqlite3_close(_db);
        throw std::runtime_error("cannot open a checkpoint connection to '" + path.string() +
                                 "': " + message);
    }
    sqlite3_wal_autocheckpoint(_db, 0);
    sqlite3_wal_autocheckpoint(_gameDb, 0);
    // Replaces the automatic-checkpoint hook: commits now only wake the thread.
    sqlite3_wal_hook(_gameDb, &WalCheckpointer::OnCommit, this);
    _thread = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    sqlite3_wal_hook(_gameDb, nullptr, nullptr);
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
    sqlite3_close(_db);
}

int WalCheckpointer::OnCommit(void* self, sqlite3*, const char*, int pages) {
    auto& checkpointer = *static_cast<WalCheckpointer*>(self);
    if (pages >= WAKE_PAGES && !checkpointer._signalled.exchange(true)) {
        {
            std::lock_guard lock(checkpointer._mutex);
            checkpointer._due = true;
        }
        checkpointer._wake.notify_one();
    }
    return SQLITE_OK;
}

void WalCheckpointer::Run() {
    std::unique_lock lock(_mutex);
    while (!_stop) {
        _wake.wait_for(lock, PERIOD, [this] { return _stop || _due; });
        if (_stop) {
            break;
        }
        _due = false;
        lock.unlock();
        // Passive: copies what no reader still needs and never waits for, or blocks, the
        // game connection. A busy result just means trying again on the next wake.
        int logPages = 0;
        int copiedPages = 0;
        const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages,
                                                 &copiedPages);
        if (rc == SQLITE_OK && logPages > 0) {
            _checkpoints.fetch_add(1, std::memory_order_relaxed);
        }
        _signalled.store(false);
        lock.lock();
    }
}

}  // namespace slicefall
