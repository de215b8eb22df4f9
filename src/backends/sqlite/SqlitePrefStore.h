#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/sqlite/SaveBatch.h"
#include "backends/sqlite/SaveFileLock.h"
#include "engine/store/MemoryPrefStore.h"
#include "engine/store/PrefStore.h"

struct sqlite3;

namespace slicefall {

class Log;
class SaveWriter;

// The save on disk: one SQLite file in WAL mode, one row per key. The whole save is read into
// memory at open; from then on reads and writes touch only memory, and each frame's changes go
// to a writer thread (SaveWriter) that commits them in one transaction at most every quarter
// second. So a frame's writes are on disk together or not at all, a process killed at any
// moment loses at most the last quarter second and leaves a readable file, and the game thread
// never waits for the disk. Commits are not synced (synchronous=NORMAL): only a power cut may
// take back the last commits, never the file itself. The file is held by this process alone,
// so commits take no file locks either.
//
// A file this process may only read opens all the same: play goes on from memory, and an error
// at open and another at close say that nothing is kept.
//
// A file that is not a usable save (not SQLite, damaged, or another program's database) is
// renamed to "<path>.corrupt-<UTC time>" (with a counter if that exists), one warning says
// where it went, and a fresh save starts in its place.
//
// A save deleted while the game runs (its folder removed, say) is written again at its path,
// whole, from what the game holds, with a warning; if that cannot be done, or another file has
// taken its name, an error says plainly that nothing of this game is kept, at once and at the end.
class SqlitePrefStore : public PrefStore {
  public:
    // Marks the file as ours, so another program's database is never written into.
    static constexpr std::int32_t APPLICATION_ID = 0x53464C31;  // "SFL1"
    static constexpr std::int32_t SCHEMA_VERSION = 1;

    // Throws std::runtime_error when another Slicefall holds the save, when its folder does not
    // exist (none is made), or when the file cannot be opened at all (a folder, a FIFO, no
    // permission, disk errors): those are not damaged saves and are left where they are. log
    // must outlive the store.
    SqlitePrefStore(const std::filesystem::path& path, Log& log);
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    void EndFrame() override;
    void Flush() override;

    // Called on the game thread with each frame's changes just before they go to the writer,
    // so whoever watches knows everything the file may hold by the time the writer has it.
    using FrameWatcher = std::function<void(const SaveBatch& frame)>;
    void SetFrameWatcher(FrameWatcher watcher) { _watcher = std::move(watcher); }

    // The save, made absolute.
    const std::filesystem::path& Path() const { return _path; }
    // Transactions committed, log checkpoints made and wake-ups of the writer so far.
    std::uint64_t Commits() const;
    std::uint64_t BackgroundCheckpoints() const;
    std::uint64_t WriterWakeups() const;

  private:
    static const std::filesystem::path& CheckedPath(const std::filesystem::path& path);
    void Open();
    void Connect();
    void Disconnect();
    void CreateSchema();
    void Prepare();
    void Load();
    std::filesystem::path MoveAside(std::string_view reason);
    void Write(std::string_view key, MemoryPrefStore::Value value);
    void ReportWriteStatus();
    void RemoveWhatThisGameMade(bool refused);
    void CheckStillThere();
    void WriteAgain();
    void Lose(const std::string& why);

    std::filesystem::path _path;
    Log& _log;
    // Empty only once the save is lost (see Lose).
    std::optional<SaveFileLock> _lock;
    // Whether the save, its -wal and its -shm were there before this game opened it.
    std::vector<bool> _existedBefore;
    // Ours until the writer takes it over.
    sqlite3* _db = nullptr;
    MemoryPrefStore _cache;
    // This frame's changes, not yet handed to the writer.
    SaveBatch _frame;
    std::unique_ptr<SaveWriter> _writer;
    FrameWatcher _watcher;
    // A disk that keeps failing logs once when it starts and once when it recovers, not every
    // frame.
    bool _writeFailing = false;
    // The file the save's name led to when it was opened, to notice it deleted or replaced
    // while the game plays, and when to look next.
    std::uint64_t _device = 0;
    std::uint64_t _inode = 0;
    std::chrono::steady_clock::time_point _nextPresenceCheck;
    // Why nothing of this game is kept, once that is so: there is no writer then.
    std::string _lost;
    // A file we may only read: said at open, played from memory, and nothing handed on.
    bool _readOnly = false;
    bool _changedReadOnly = false;
};

// ":memory:" gives a store that forgets everything on exit; any other path a SQLite save there,
// in a folder that must exist. Throws std::runtime_error when the save is in use by another
// Slicefall or cannot be opened at all; a damaged save is moved aside instead.
std::unique_ptr<PrefStore> OpenPrefStore(const std::filesystem::path& path, Log& log);

}  // namespace slicefall
