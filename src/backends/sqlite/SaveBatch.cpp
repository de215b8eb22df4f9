/*
 * Collects pending key changes and folds batches together in the order they were made. A clear is
 * kept as a flag beside the map, so whoever applies a batch must do the clear first and the map's
 * sets and deletes after it; Json writes both out from the same state.
 */
#include "backends/sqlite/SaveBatch.h"

#include <cmath>
#include <utility>
#include <variant>

#include "engine/data/JsonWriter.h"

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

// Without a clear in the later batch, this one's own clear flag stays as it was. {A=1, B=2}
// followed by {B deleted} gives {A=1, B deleted}.
void SaveBatch::Append(SaveBatch&& later) {
    if (later._clearsAll) {
        *this = std::move(later);
        return;
    }
    for (auto& [key, change] : later._changes) {
        // The map's keys are const, so the key is copied and just the change is moved.
        _changes.insert_or_assign(key, std::move(change));
    }
}

std::string SaveBatch::Json() const {
    JsonWriter json;
    json.BeginObject();
    json.Key("clear").Bool(_clearsAll);
    json.Key("set").BeginObject();
    for (const auto& [key, change] : _changes) {
        if (!change) {
            continue;
        }
        json.Key(key).BeginArray().Int(static_cast<std::int64_t>(change->index()));
        if (const auto* number = std::get_if<std::int32_t>(&*change)) {
            json.Int(*number);
        } else if (const auto* real = std::get_if<float>(&*change)) {
            if (std::isfinite(*real)) {
                json.Float(*real);
            } else {
                json.String(std::isnan(*real) ? "nan" : (*real > 0 ? "inf" : "-inf"));
            }
        } else {
            json.String(std::get<std::string>(*change));
        }
        json.EndArray();
    }
    json.EndObject();
    json.Key("delete").BeginArray();
    for (const auto& [key, change] : _changes) {
        if (!change) {
            json.String(key);
        }
    }
    json.EndArray();
    json.EndObject();
    return json.Text();
}

}  // namespace slicefall
