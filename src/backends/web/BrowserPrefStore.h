#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "backends/web/BrowserSaveText.h"
#include "backends/web/BrowserStorage.h"
#include "engine/store/MemoryPrefStore.h"

namespace slicefall {

class Log;

// The save in the browser: a memory cache the game reads, written whole to the page's storage
// at the end of each frame that changed it, so a frame's writes are kept together and are kept
// once the frame is over. A damaged save is set aside and a blocked storage leaves the game in
// memory; either way the game starts fresh and Problem() says what happened, for the page.
class BrowserPrefStore : public PrefStore {
  public:
    BrowserPrefStore(std::unique_ptr<BrowserStorage> storage, Log& log);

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
    // Every frame is written at its end already.
    void Flush() override {}

    // What the player should be told, or empty; a later problem replaces an earlier one.
    const std::string& Problem() const { return _problem; }
    // Whether the save still reaches the storage (not after it refused a write).
    bool Keeping() const { return _keeping; }

    // The save as the storage keeps it.
    std::string Text() const { return BrowserSaveText::Encode(_values); }
    // Writes the save read from `text` in place of this one, then writes nothing more, so the
    // page can start again on it. Throws BrowserSaveText::Damaged for a text the store would not
    // read at start and BrowserStorage::Blocked when the storage refuses it; either way nothing
    // changes.
    void Replace(std::string_view text);
    bool Replaced() const { return _replaced; }

  private:
    void Set(std::string_view key, MemoryPrefStore::Value value);
    void Refuse(const std::string& what);

    std::unique_ptr<BrowserStorage> _storage;
    Log& _log;
    MemoryPrefStore _cache;
    BrowserSaveText::Values _values;
    bool _changed = false;
    bool _keeping = true;
    bool _replaced = false;
    std::string _problem;
};

}  // namespace slicefall
