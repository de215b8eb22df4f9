/*
 * Keeps preferences in a map from string keys to values that each hold an int, a float or a
 * string. Reads go through Find and fall back to the caller's default when the key is absent or
 * holds another type; nothing is converted. The typed setters all end in Set, which replaces value
 * and type together.
 */
#include "platform/MemoryPrefStore.h"

#include <bit>

namespace slicefall {

// The pointer leads into the map's own entry, so it must not be kept across a DeleteKey of that
// key.
const MemoryPrefStore::Value* MemoryPrefStore::Find(std::string_view key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

std::int32_t MemoryPrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* value = Find(key);
    const auto* held = value != nullptr ? std::get_if<std::int32_t>(value) : nullptr;
    return held != nullptr ? *held : defaultValue;
}

float MemoryPrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const auto* held = value != nullptr ? std::get_if<float>(value) : nullptr;
    return held != nullptr ? *held : defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const auto* held = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return held != nullptr ? *held : std::string(defaultValue);
}

void MemoryPrefStore::SetInt(std::string_view key, std::int32_t value) {
    // After SetInt on a key that held a float, GetFloat on it returns its default.
    Set(key, value);
}

void MemoryPrefStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool MemoryPrefStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void MemoryPrefStore::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        _values.erase(found);
    }
}

bool MemoryPrefStore::Holds(std::string_view key, const Value& value) const {
    const Value* held = Find(key);
    // Int 1 and float 1.0 count as different. Matching types also mean the std::get below cannot
    // throw.
    if (held == nullptr || held->index() != value.index()) {
        return false;
    }
    // Floats are compared by their bits: a NaN matches an identical NaN, which == would deny, and
    // 0.0 does not match -0.0.
    if (const auto* number = std::get_if<float>(held)) {
        return std::bit_cast<std::uint32_t>(*number) ==
               std::bit_cast<std::uint32_t>(std::get<float>(value));
    }
    return *held == value;
}

void MemoryPrefStore::Set(std::string_view key, Value value) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        found->second = std::move(value);
    } else {
        // The key is copied into a string only when a new entry is needed.
        _values.emplace(std::string(key), std::move(value));
    }
}

}  // namespace slicefall
