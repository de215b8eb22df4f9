#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/MemoryPrefStore.h"

namespace slicefall {

// The browser save as one JSON text: {"format":1,"prefs":{"Money":[0,1000],...}}, each key as
// the save file names it, each value under the kind number the file keeps (0 int, 1 float,
// 2 text). JSON has no infinity or NaN, so those floats are the texts "inf", "-inf" and "nan".
class BrowserSaveText {
  public:
    static constexpr int FORMAT = 1;
    using Values = std::map<std::string, MemoryPrefStore::Value, std::less<>>;

    // A text this game did not write, or one spoilt since.
    struct Damaged : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static std::string Encode(const Values& values);
    // Throws Damaged; never gives part of a save.
    static Values Decode(std::string_view text);
};

}  // namespace slicefall
