#include "backends/sqlite/SaveWriter.h"

#include <sqlite3.h>

#include <stdexcept>
#include <utility>
#include <variant>

namespace slicefall {
namespace {

// Binding a null pointer would store NULL, which an empty string may carry.
const char* TextOf(std::string_view text) {
    return text.empty() ? "" : text.data();
}

}  // namespace

SaveWriter::SaveWriter(sqlite3* db, bool wal, std::chrono::milliseconds interval)
    : _db(db), _wal(wal), _interval(interval) {
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&_upsert,
         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE "
         "SET kind = excluded.kind, value = excluded.value"},
        {&_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&_deleteAll, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : statements) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            // Copied before the cleanup, since SQLite owns the message and closing the connection
            // ends its life.
            const std::string message = sqlite3_errmsg(_db);
            // Statements not reached yet are still null, which sqlite3_finalize accepts.
            for (const auto& entry : statements) {
                sqlite3_finalize(*entry.statement);
            }
            sqlite3_close(_db);
            throw std::runtime_error("cannot prepare the save's writes: " + message);
        }
    }
    if (_wal) {
        // Checkpoints are ours, between commits, never inside one.
        sqlite3_wal_autocheckpoint(_db, 0);
        sqlite3_wal_hook(_db, &SaveWriter::OnWalCommit, this);
    }
    // Started last, once the statements and the hook that the thread relies on are in place.
    _thread = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
    // Must come before _stop is set: Run returns on _stop without committing what is queued.
    Flush();
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
    for (sqlite3_stmt* statement : {_upsert, _delete, _deleteAll}) {
        sqlite3_finalize(statement);
    }
    // The last connection to close folds the log back into the file and removes it.
    sqlite3_close(_db);
}

void SaveWriter::Queue(SaveBatch&& frame) {
    if (frame.Empty()) {
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(_mutex);
        // Frames queued behind others wait for the interval the writer already sleeps towards;
        // only a thread with nothing to do needs waking.
        wake = _idle && _queued.Empty();
        _queued.Append(std::move(frame));
    }
    if (wake) {
        _wake.notify_one();
    }
}

void SaveWriter::Flush() {
    std::unique_lock lock(_mutex);
    // A round answers the tickets issued before it took the queue: with 5 and 6 waiting, one round
    // serves both. A failed round counts as served too, so the wait ends even when the disk
    // refuses the write.
    const std::uint64_t ticket = ++_flushRequests;
    _wake.notify_one();
    _served.wait(lock, [&] { return _flushesServed >= ticket; });
}

SaveWriter::Status SaveWriter::CurrentStatus() const {
    std::lock_guard lock(_mutex);
    return _status;
}

std::uint64_t SaveWriter::Commits() const {
    std::lock_guard lock(_mutex);
    return _commits;
}

std::uint64_t SaveWriter::Wakeups() const {
    std::lock_guard lock(_mutex);
    return _wakeups;
}

std::uint64_t SaveWriter::Checkpoints() const {
    std::lock_guard lock(_mutex);
    return _checkpoints;
}

void SaveWriter::Run() {
    using Clock = std::chrono::steady_clock;
    auto nextCommit = Clock::now();
    std::unique_lock lock(_mutex);
    const auto flushPending = [this] { return _flushRequests > _flushesServed; };
    const auto called = [&] { return _stop || flushPending(); };
    while (true) {
        // Until the interval is due, then, with nothing queued, until a frame comes: one wake-up
        // a commit however many frames the game hands over meanwhile.
        while (!called() && Clock::now() < nextCommit) {
            _wake.wait_until(lock, nextCommit);
            ++_wakeups;
        }
        if (!called() && _queued.Empty()) {
            _idle = true;
            while (!called() && _queued.Empty()) {
                _wake.wait(lock);
                ++_wakeups;
            }
            _idle = false;
        }
        if (_stop) {
            return;
        }
        const std::uint64_t serving = _flushRequests;
        SaveBatch batch = std::exchange(_queued, SaveBatch{});
        lock.unlock();
        std::string error;
        const bool written = batch.Empty() || Commit(batch, error);
        if (written && !batch.Empty()) {
            CheckpointIfLong();
        }
        lock.lock();
        if (written) {
            _commits += batch.Empty() ? 0 : 1;
            _status = {};
        } else {
            // Kept for the next try, under whatever the game wrote meanwhile.
            batch.Append(std::move(_queued));
            _queued = std::move(batch);
            _status = {true, std::move(error)};
        }
        nextCommit = Clock::now() + _interval;
        _flushesServed = serving;
        _served.notify_all();
    }
}

bool SaveWriter::Commit(const SaveBatch& batch, std::string& error) {
    if (!Exec("BEGIN IMMEDIATE", error)) {
        return false;
    }
    // The clear runs before the rows, because the batch's remaining changes were made after it.
    bool ok = !batch.ClearsAll() || Step(_deleteAll, error);
    for (auto it = batch.Changes().begin(); ok && it != batch.Changes().end(); ++it) {
        const auto& [key, change] = *it;
        if (!change) {
            // SQLITE_STATIC lets SQLite use the batch's own bytes without a copy; the batch
            // outlives the Step that reads them.
            sqlite3_bind_text(_delete, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = Step(_delete, error);
            continue;
        }
        sqlite3_bind_text(_upsert, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(_upsert, 2, static_cast<int>(change->index()));
        if (const auto* number = std::get_if<std::int32_t>(&*change)) {
            sqlite3_bind_int(_upsert, 3, *number);
        } else if (const auto* real = std::get_if<float>(&*change)) {
            sqlite3_bind_double(_upsert, 3, static_cast<double>(*real));
        } else {
            const std::string& text = std::get<std::string>(*change);
            sqlite3_bind_text64(_upsert, 3, TextOf(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        ok = Step(_upsert, error);
    }
    if (ok && Exec("COMMIT", error)) {
        return true;
    }
    // A failed statement or commit can leave the transaction open; nothing of it may stay.
    if (sqlite3_get_autocommit(_db) == 0) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return false;
}

bool SaveWriter::Step(sqlite3_stmt* statement, std::string& error) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(_db);
    }
    sqlite3_reset(statement);
    // Bound texts point into the batch; drop them before it goes away.
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool SaveWriter::Exec(const char* sql, std::string& error) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
        return true;
    }
    error = sqlite3_errmsg(_db);
    return false;
}

void SaveWriter::CheckpointIfLong() {
    if (!_wal || _walPages < CHECKPOINT_PAGES) {
        return;
    }
    // No other connection reads the file, so the fold always completes and the log can be
    // cut back to nothing; a failure only means the log stays long until the next try.
    if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
        SQLITE_OK) {
        _walPages = 0;
        // Run calls this with the mutex released; holding it there would deadlock here.
        std::lock_guard lock(_mutex);
        ++_checkpoints;
    }
}

int SaveWriter::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    // SQLite passes the log's current length in pages, not the pages this commit added, so the
    // value is stored and not summed.
    static_cast<SaveWriter*>(self)->_walPages = pages;
    return SQLITE_OK;
}

}  // namespace slicefall
