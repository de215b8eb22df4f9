#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/MemoryPrefStore.h"

namespace slicefall {

// The changes of one or more whole frames: each key at its last value, or deleted. Writing a
// batch in one transaction keeps a frame's writes on disk together or not at all.
class SaveBatch {
  public:
    using Change = std::optional<MemoryPrefStore::Value>;  // empty: the key is deleted

    void Set(std::string_view key, Change change);
    // Every key goes, including those written before in this batch.
    void ClearAll();
    // Adds the changes of a later batch: where both touch a key, the later one wins.
    void Append(SaveBatch&& later);

    bool Empty() const { return !_clearsAll && _changes.empty(); }
    bool ClearsAll() const { return _clearsAll; }
    const std::map<std::string, Change, std::less<>>& Changes() const { return _changes; }

    // The batch as one line of JSON, for a test that follows the save from outside the game:
    // {"clear":false,"set":{"Money":[0,1000],...},"delete":["Key",...]}, each value under the
    // kind number the file keeps (0 int, 1 float, 2 text). JSON has no infinity or NaN, so those
    // floats are the texts "inf", "-inf" and "nan".
    std::string Json() const;

  private:
    bool _clearsAll = false;
    std::map<std::string, Change, std::less<>> _changes;
};

}  // namespace slicefall
