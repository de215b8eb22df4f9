/*
 * Keeps the game's preferences twice: _cache answers the reads, and _entries holds the text that
 * goes to storage. The constructor loads both from the saved text; the setters and deletes change
 * both and mark the store unsaved. EndFrame then decides by the clock when Write runs, while Flush
 * and the destructor skip that wait. Once _keeping is false, reads and changes go on in memory but
 * neither EndFrame nor Flush writes.
 */
#include "backends/web/BrowserPrefStore.h"

#include <exception>
#include <vector>

#include "engine/core/Escaped.h"
#include "engine/core/Log.h"

namespace slicefall {

BrowserPrefStore::BrowserPrefStore(std::unique_ptr<BrowserStorage> storage, Log& log,
                                   std::function<double()> now, KnownKey known)
    : _storage(std::move(storage)), _log(log), _now(std::move(now)) {
    std::optional<std::string> text;
    try {
        text = _storage->Read(BrowserStorage::Item::Save);
    } catch (const BrowserStorage::Blocked& e) {
        _keeping = false;
        _startProblem = std::string("This browser does not let the game keep its save (") +
                        e.what() + "), so this game will not be kept after the page closes.";
        _log.Warning("Browser storage refused: " + std::string(e.what()));
        return;
    }
    if (text) {
        Load(*text, known);
    }
}

BrowserPrefStore::~BrowserPrefStore() {
    try {
        // Write handles only Blocked; other exceptions are caught here, since one leaving a
        // destructor ends the program.
        Flush();
    } catch (const std::exception& e) {
        _log.Error(std::string("The browser save's last write failed: ") + e.what());
    }
}

// Sorts the decoded entries into three: readable ones go to _cache and _entries, ones without a
// value only to _entries, and ones under unused keys to neither. A text that can't be decoded
// leaves both empty and _unsaved false, so the old text stays in place until the game changes
// something.
void BrowserPrefStore::Load(const std::string& text, const KnownKey& known) {
    BrowserSaveText::Entries entries;
    try {
        entries = BrowserSaveText::Decode(text);
    } catch (const BrowserSaveText::Damaged& e) {
        try {
            _storage->Write(BrowserStorage::Item::Damaged, text);
        } catch (const BrowserStorage::Blocked&) {
            // Best effort: the game goes on either way.
        }
        _startProblem = std::string("Your saved game could not be read (") + e.what() +
                        "), so a new game has started. The old save is kept aside in this browser.";
        _log.Warning("Damaged browser save set aside: " + std::string(e.what()));
        return;
    }
    std::vector<std::string> skipped;
    std::vector<std::string> unknownKinds;
    BrowserSaveText::Entries unused;
    for (auto& [key, entry] : entries) {
        if (known && !known(key)) {
            unused.emplace(key, std::move(entry));
            continue;
        }
        if (!entry.value) {
            skipped.push_back(key);
        } else {
            _cache.Set(key, *entry.value);
            if (!entry.knownKind) {
                unknownKinds.push_back(key);
            }
        }
        _entries.emplace(key, std::move(entry));
    }
    if (!skipped.empty()) {
        // Named, so a player or a later version can tell what was not read; the entries stay in
        // the save until the game writes those keys again.
        _log.Warning("browser save: ignored " + std::to_string(skipped.size()) +
                     " entries that hold no value of a known kind: " + EscapedKeyList(skipped));
    }
    if (!unknownKinds.empty()) {
        _log.Warning("browser save: " + std::to_string(unknownKinds.size()) +
                     " entries have a kind this game does not know and are read by the value "
                     "they hold: " +
                     EscapedKeyList(unknownKinds));
    }
    if (!unused.empty()) {
        SetAside(unused);
        // The stored save still holds the unused entries; marking it changed makes the next
        // EndFrame write it without them, after SetAside has had its try at keeping them.
        _unsaved = true;
        _changedSinceTry = true;
    }
}

void BrowserPrefStore::SetAside(const BrowserSaveText::Entries& unused) {
    // The small ones are kept while they fit; a big one would take the room the save needs.
    BrowserSaveText::Entries kept;
    std::vector<std::string> keptKeys;
    std::vector<std::string> dropped;
    std::size_t keptBytes = 0;
    std::size_t droppedBytes = 0;
    for (const auto& [key, entry] : unused) {
        const std::size_t bytes = key.size() + entry.json.size();
        // An entry that does not fit is passed over and smaller ones after it can still go in: of
        // 40000, 30000 and 20000 bytes in key order, the first and third are kept (60000 of 65536)
        // and the second is dropped.
        if (keptBytes + bytes <= UNUSED_KEPT_BYTES) {
            keptBytes += bytes;
            kept.emplace(key, entry);
            keptKeys.push_back(key);
        } else {
            droppedBytes += bytes;
            dropped.push_back(key);
        }
    }
    std::string refused;
    if (!kept.empty()) {
        // Added to what earlier starts set aside, the newer entry winning.
        BrowserSaveText::Entries aside;
        try {
            if (const auto earlier = _storage->Read(BrowserStorage::Item::Unused)) {
                aside = BrowserSaveText::Decode(*earlier);
            }
        } catch (const std::exception&) {
            // Ours alone, and nothing the game reads: a spoilt one is replaced.
        }
        for (const auto& [key, entry] : kept) {
            aside.insert_or_assign(key, entry);
        }
        try {
            _storage->Write(BrowserStorage::Item::Unused, BrowserSaveText::Encode(aside));
        } catch (const BrowserStorage::Blocked& e) {
            refused = e.what();
        }
    }
    std::string what = "browser save: " + std::to_string(unused.size()) +
                       " entries under keys this game does not use are no longer written with "
                       "the save:";
    if (!kept.empty()) {
        what += " " + EscapedKeyList(keptKeys) +
                (refused.empty()
                     ? " kept aside beside it"
                     : " dropped, as the storage refused to keep them aside (" + refused + ")");
    }
    if (!dropped.empty()) {
        // Rounded up to whole KB, so 1 byte shows as 1 and 1025 as 2.
        what += std::string(kept.empty() ? " " : "; ") + EscapedKeyList(dropped) + " (" +
                std::to_string((droppedBytes + 1023) / 1024) + " KB) dropped, too large to keep";
    }
    _log.Warning(what);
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
    // Setting a value the cache already holds leaves the store unchanged, so a game that sets the
    // same value every frame causes no writes.
    if (_cache.Holds(key, value)) {
        return;
    }
    _cache.Set(key, value);
    _entries.insert_or_assign(std::string(key), BrowserSaveText::EntryOf(value));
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
    // Looked up in _entries, not _cache: an entry whose value could not be read is only there, and
    // can be deleted too.
    if (const auto found = _entries.find(key); found != _entries.end()) {
        _entries.erase(found);
        _cache.DeleteKey(key);
        _unsaved = true;
        _changedSinceTry = true;
    }
}

void BrowserPrefStore::DeleteAll() {
    _entries.clear();
    _cache.DeleteAll();
    _unsaved = true;
    _changedSinceTry = true;
}

void BrowserPrefStore::Replace(std::string_view text) {
    // Decoding and encoding again checks the text and brings it to the form Write produces. Both
    // this and the storage write can throw, so the flags below change only after them. _cache and
    // _entries stay as they were, and the running game goes on with its old values.
    const std::string normal = BrowserSaveText::Encode(BrowserSaveText::Decode(text));
    _storage->Write(BrowserStorage::Item::Save, normal);
    // The game still running until the page starts again (and its last write as the page goes)
    // must not write over the new save.
    _keeping = false;
    _replaced = true;
}

void BrowserPrefStore::EndFrame() {
    if (!_keeping || !_unsaved) {
        return;
    }
    // _lastTry means nothing before the first try, so the first change is written at the end of
    // its frame.
    if (!_tried) {
        Write();
        return;
    }
    const double since = _now() - _lastTry;
    // After a try at 10.0 a new change is written from 10.25 on; a refused save with no further
    // change waits until 12.0.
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
    // The try is recorded before the storage is asked, so a refused one counts for the pacing too.
    // On refusal _unsaved stays true, which is what makes EndFrame come back.
    _tried = true;
    _lastTry = _now();
    _changedSinceTry = false;
    ++_writesTried;
    try {
        _storage->Write(BrowserStorage::Item::Save, BrowserSaveText::Encode(_entries));
    } catch (const BrowserStorage::Blocked& e) {
        // Said once as it starts; the retries stay quiet until one succeeds.
        if (_writeProblem.empty()) {
            _log.Warning("Browser storage refused the save: " + std::string(e.what()) +
                         "; trying again");
        }
        // Renewed at each refusal, as the reason may differ; being non-empty, it also marks that
        // the warning has been logged.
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
