/*
 * Keeps pending changes by key: a later change to a key replaces the earlier one, and a clear
 * drops the changes gathered so far and is remembered as a flag.
 */
#include "platform/SaveBatch.h"

#include <utility>

namespace slicefall {

void SaveBatch::Set(std::string_view key, Change change) {
    const auto it = _changes.find(key);
    if (it != _changes.end()) {
        it->second = std::move(change);
    } else {
        _changes.emplace(std::string(key), std::move(change));
    }
}

void SaveBatch::ClearAll() {
    _clearsAll = true;
    _changes.clear();
}

void SaveBatch::Append(SaveBatch&& later) {
    // A later batch that clears makes everything here obsolete, so it replaces this one whole,
    // flag included. Otherwise this batch's own flag stays and only the changes merge.
    if (later._clearsAll) {
        *this = std::move(later);
        return;
    }
    for (auto& [key, change] : later._changes) {
        _changes.insert_or_assign(key, std::move(change));
    }
}

}  // namespace slicefall
