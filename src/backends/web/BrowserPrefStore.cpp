#include "backends/web/BrowserPrefStore.h"

#include "engine/core/Log.h"

namespace slicefall {

BrowserPrefStore::BrowserPrefStore(std::unique_ptr<BrowserStorage> storage, Log& log,
                                   std::function<double()> now)
    : _storage(std::move(storage)), _log(log), _now(std::move(now)) {
    std::optional<std::string> text;
    try {
        text = _storage->Read();
    } catch (const BrowserStorage::Blocked& e) {
        _keeping = false;
        _startProblem = std::string("This browser does not let the game keep its save (") +
                        e.what() + "), so this game will not be kept after the page closes.";
        _log.Warning("Browser storage refused: " + std::string(e.what()));
        return;
    }
    if (!text) {
        return;
    }
    try {
        _values = BrowserSaveText::Decode(*text);
    } catch (const BrowserSaveText::Damaged& e) {
        _storage->KeepAside(*text);
        _startProblem = std::string("Your saved game could not be read (") + e.what() +
                        "), so a new game has started. The old save is kept aside in this browser.";
        _log.Warning("Damaged browser save set aside: " + std::string(e.what()));
        _values.clear();
        return;
    }
    for (const auto& [key, value] : _values) {
        _cache.Set(key, value);
    }
}

std::int32_t BrowserPrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return _cache.GetInt(key, defaultValue);
}

float BrowserPrefStore::GetFloat(std::string_view key, float defaultValue) const {
    return _cache.GetFloat(key, defaultValue);
}

std::string BrowserPrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return _cache.GetString(key, defaultValue);
}

void BrowserPrefStore::Set(std::string_view key, MemoryPrefStore::Value value) {
    if (_cache.Holds(key, value)) {
        return;
    }
    _cache.Set(key, value);
    _values.insert_or_assign(std::string(key), std::move(value));
    _unsaved = true;
    _changedSinceTry = true;
}

void BrowserPrefStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

void BrowserPrefStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void BrowserPrefStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool BrowserPrefStore::HasKey(std::string_view key) const {
    return _cache.HasKey(key);
}

void BrowserPrefStore::DeleteKey(std::string_view key) {
    if (const auto found = _values.find(key); found != _values.end()) {
        _values.erase(found);
        _cache.DeleteKey(key);
        _unsaved = true;
        _changedSinceTry = true;
    }
}

void BrowserPrefStore::DeleteAll() {
    _values.clear();
    _cache.DeleteAll();
    _unsaved = true;
    _changedSinceTry = true;
}

void BrowserPrefStore::Replace(std::string_view text) {
    const std::string normal = BrowserSaveText::Encode(BrowserSaveText::Decode(text));
    _storage->Write(normal);
    // The game still running until the page starts again (and its last write as the page goes)
    // must not write over the new save.
    _keeping = false;
    _replaced = true;
}

void BrowserPrefStore::EndFrame() {
    if (!_keeping || !_unsaved) {
        return;
    }
    if (!_tried) {
        Write();
        return;
    }
    const double since = _now() - _lastTry;
    if ((_changedSinceTry && since >= WRITE_SECONDS) || since >= RETRY_SECONDS) {
        Write();
    }
}

void BrowserPrefStore::Flush() {
    if (_keeping && _unsaved) {
        Write();
    }
}

void BrowserPrefStore::Write() {
    _tried = true;
    _lastTry = _now();
    _changedSinceTry = false;
    ++_writesTried;
    try {
        _storage->Write(BrowserSaveText::Encode(_values));
    } catch (const BrowserStorage::Blocked& e) {
        // Said once as it starts; the retries stay quiet until one succeeds.
        if (_writeProblem.empty()) {
            _log.Warning("Browser storage refused the save: " + std::string(e.what()) +
                         "; trying again");
        }
        _writeProblem = std::string("The game cannot save just now (") + e.what() +
                        "): it keeps trying, and what you play meanwhile is kept once it can.";
        return;
    }
    _unsaved = false;
    if (!_writeProblem.empty()) {
        _writeProblem.clear();
        _log.Info("Browser storage takes the save again");
    }
}

}  // namespace slicefall
