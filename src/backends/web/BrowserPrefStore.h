#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backends/web/BrowserSaveText.h"
#include "backends/web/BrowserStorage.h"
#include "engine/store/MemoryPrefStore.h"

namespace slicefall {

class Log;

// The save in the browser: a memory cache the game reads, written whole to the page's storage
// at the end of a frame that changed it, at most every WRITE_SECONDS as the desktop's file is
// (a frame's writes stay together, and the page is not made to copy its whole save 60 times a
// second), and at once on Flush, which the page calls as it is hidden or left. A write the
// storage refuses (full) is tried again at the next changing frame and at least every
// RETRY_SECONDS, so nothing played meanwhile is lost once the storage has room again.
//
// The save is read as the desktop reads its file (BrowserSaveText): a spoilt value costs only
// itself, and what cannot be read stays in the text as it was until the game writes its key.
// Entries under keys the game does not use are taken out of the save at the start, so they are
// not rewritten with every write: kept aside in their own item when small, else dropped, said
// in one warning. A save that cannot be read as a whole is set aside and a storage that cannot
// be read leaves the game in memory (nothing is written then, which could replace a save never
// read); either way the game starts fresh and StartProblem() says what happened, for the page.
class BrowserPrefStore : public PrefStore {
  public:
    static constexpr double WRITE_SECONDS = 0.25;
    static constexpr double RETRY_SECONDS = 2.0;
    // Unused entries up to this much text in all are kept aside; more would take the room the
    // save needs.
    static constexpr std::size_t UNUSED_KEPT_BYTES = 64 * 1024;

    using KnownKey = std::function<bool(std::string_view key)>;

    // now gives steady seconds, for pacing the writes; known tells the keys the game uses
    // (empty: every key is kept).
    BrowserPrefStore(std::unique_ptr<BrowserStorage> storage, Log& log, std::function<double()> now,
                     KnownKey known = {});
    // What is not written yet is written, as the desktop's store does at its end.
    ~BrowserPrefStore() override;
    BrowserPrefStore(const BrowserPrefStore&) = delete;
    BrowserPrefStore& operator=(const BrowserPrefStore&) = delete;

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

    // The game moves to another tab: after this nothing more is written, so the other tab's
    // game is never overwritten with this one's.
    void Stop() { _keeping = false; }

    // What the player should be told about the save as it was found, or empty.
    const std::string& StartProblem() const { return _startProblem; }
    // Why the latest write was refused, or empty once a write has succeeded.
    const std::string& WriteProblem() const { return _writeProblem; }
    // Whether the save still reaches the storage (not when it could not be read, nor after Stop
    // or Replace).
    bool Keeping() const { return _keeping; }
    // Writes tried so far, for the tests.
    int WritesTried() const { return _writesTried; }

    // The save as the storage keeps it.
    std::string Text() const { return BrowserSaveText::Encode(_entries); }
    // Writes the save read from `text` in place of this one, then writes nothing more, so the
    // page can start again on it. Throws BrowserSaveText::Damaged for a text the store would not
    // read at start and BrowserStorage::Blocked when the storage refuses it; either way nothing
    // changes.
    void Replace(std::string_view text);
    bool Replaced() const { return _replaced; }

  private:
    void Load(const std::string& text, const KnownKey& known);
    void SetAside(const BrowserSaveText::Entries& unused);
    void Set(std::string_view key, MemoryPrefStore::Value value);
    void Write();

    std::unique_ptr<BrowserStorage> _storage;
    Log& _log;
    std::function<double()> _now;
    MemoryPrefStore _cache;
    // What the next write writes: what was read, with the game's writes over it.
    BrowserSaveText::Entries _entries;
    // Changed since the last good write.
    bool _unsaved = false;
    // Whether a frame has changed something since the last try, and when that try was.
    bool _changedSinceTry = false;
    double _lastTry = 0;
    bool _tried = false;
    int _writesTried = 0;
    bool _keeping = true;
    bool _replaced = false;
    std::string _startProblem;
    std::string _writeProblem;
};

}  // namespace slicefall
