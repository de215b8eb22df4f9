#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/MemoryPrefStore.h"

namespace slicefall {

// The browser save as one JSON text: {"format":1,"prefs":{"Money":[0,1000],...}}, each key as
// the save file names it, each value under the kind number the file keeps (0 int, 1 float,
// 2 text). JSON has no infinity or NaN, so those floats are the texts "inf", "-inf" and "nan".
//
// An entry is read as the desktop reads a row: by the value it holds, whatever its kind number
// says (a number past 32 bits or past a float's precision as its decimal text, which the game's
// checked reads take at full width and hold to their range); null under kind 1 is NaN. An entry
// holding nothing of a known kind is kept as it is, unread, until the game writes its key.
class BrowserSaveText {
  public:
    static constexpr int FORMAT = 1;
    using Values = std::map<std::string, MemoryPrefStore::Value, std::less<>>;

    struct Entry {
        // As the text holds it, "[kind,value]", written back as it was until the key is set.
        std::string json;
        // What the store reads of it; nothing when it holds no value of a known kind.
        std::optional<MemoryPrefStore::Value> value;
        // Whether its kind number is one this game writes.
        bool knownKind = true;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    // A text this game did not write, or one spoilt past reading as a whole.
    struct Damaged : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static Entry EntryOf(const MemoryPrefStore::Value& value);
    static std::string Encode(const Entries& entries);
    static std::string Encode(const Values& values);
    // Throws Damaged; never gives part of a save.
    static Entries Decode(std::string_view text);
};

}  // namespace slicefall
