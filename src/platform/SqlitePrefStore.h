#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/MemoryPrefStore.h"
#include "platform/PrefStore.h"
#include "platform/SaveFileLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace slicefall {

class Log;
class WalCheckpointer;

// The save on disk: one SQLite file in WAL mode, one row per key. Every Set and Delete is its
// own committed transaction before the call returns, so a process killed at any moment loses at
// most the write it was making and leaves a readable file. Commits are not synced to the disk
// (synchronous=NORMAL): that costs microseconds instead of milliseconds per write, and
// survives any crash of the game; only a power cut may take back the last writes, never the
// file itself. The whole save is read into memory at open, so reads never touch the disk, and
// the file is then held by this process alone, so commits take no file locks either.
//
// A file that is not a usable save (not SQLite, damaged, or another program's database) is
// renamed to "<path>.corrupt-<UTC time>" (with a counter if that exists), one warning says
// where it went, and a fresh save starts in its place.
class SqlitePrefStore : public PrefStore {
  public:
    // Marks the file as ours, so another program's database is never written into.
    static constexpr std::int32_t APPLICATION_ID = 0x53464C31;  // "SFL1"
    static constexpr std::int32_t SCHEMA_VERSION = 1;

    // Throws std::runtime_error when another Slicefall holds the save, or when the file cannot
    // be opened at all (a folder, no permission, disk errors): those are not damaged saves and
    // are left where they are. log must outlive the store.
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

    // The save, made absolute.
    const std::filesystem::path& Path() const { return _path; }
    // Background checkpoints so far (0 when the checkpoint thread could not start).
    std::uint64_t BackgroundCheckpoints() const;

  private:
    static const std::filesystem::path& WithFolder(const std::filesystem::path& path);
    void Open();
    void Connect();
    void Disconnect();
    void CreateSchema();
    void Prepare();
    void Load();
    void StartCheckpointer();
    std::filesystem::path MoveAside(std::string_view reason);
    void Write(std::string_view key, MemoryPrefStore::Value value);
    void Execute(sqlite3_stmt* statement, std::string_view what);

    std::filesystem::path _path;
    Log& _log;
    SaveFileLock _lock;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    MemoryPrefStore _cache;
    std::unique_ptr<WalCheckpointer> _checkpointer;
    // A disk that keeps failing logs once when it starts and once when it recovers, not every
    // frame.
    bool _writeFailing = false;
};

}  // namespace slicefall
