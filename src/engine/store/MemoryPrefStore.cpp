/*
 * Keeps preferences in a hash map of variants, each holding an int, a float or a string. The
 * getters go through Find and convert between kinds only where the value carries over under the
 * kind rules, giving the caller's default otherwise. The setters go through Set, which replaces
 * value and kind together. FromWideInt and FromWideReal choose a kind for wider numbers before
 * they are stored.
 */
#include "engine/store/MemoryPrefStore.h"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/NumberText.h"

namespace slicefall {

namespace {

// A float stands for an int only when it is one: whole and within 32 bits.
std::optional<std::int32_t> WholeInt(double value) {
    // The range is checked before the cast, which would be undefined for a value outside it.
    // 5000.0 passes, while 0.5, NaN and 2147483648.0 do not.
    if (!std::isfinite(value) || value != std::trunc(value) || value < -2147483648.0 ||
        value > 2147483647.0) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// The whole text must be the number: "5000" reads, "5000 coins" and " 5000" do not.
template <class Number>
std::optional<Number> ParseWhole(const std::string& text) {
    return NumberText::Read<Number>(text);
}

std::optional<std::int32_t> IntFromText(const std::string& text) {
    if (const auto whole = ParseWhole<std::int32_t>(text)) {
        return whole;
    }
    // The second try accepts whole numbers written as reals: "5000.0" gives 5000. "3000000000"
    // also parses here, but WholeInt turns it down as too wide.
    const auto real = ParseWhole<double>(text);
    return real ? WholeInt(*real) : std::nullopt;
}

}  // namespace

const MemoryPrefStore::Value* MemoryPrefStore::Find(std::string_view key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

std::int32_t MemoryPrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    std::optional<std::int32_t> number;
    if (const auto* held = std::get_if<std::int32_t>(value)) {
        number = *held;
    } else if (const auto* real = std::get_if<float>(value)) {
        // Widening a float to double is exact, so the check sees the very value stored.
        number = WholeInt(*real);
    } else {
        number = IntFromText(std::get<std::string>(*value));
    }
    return number.value_or(defaultValue);
}

float MemoryPrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    std::optional<float> number;
    if (const auto* held = std::get_if<float>(value)) {
        number = *held;
    } else if (const auto* whole = std::get_if<std::int32_t>(value)) {
        // Large ints round to the nearest float: 16777217 reads as 16777216.
        number = static_cast<float>(*whole);
    } else {
        number = ParseWhole<float>(std::get<std::string>(*value));
    }
    return number.value_or(defaultValue);
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    // A stored float gives the default just as a missing key does, though HasKey tells the two
    // apart.
    if (value == nullptr || std::holds_alternative<float>(*value)) {
        return std::string(defaultValue);
    }
    // An int reads as its decimal text, so a long kept as an int still reads as that number.
    if (const auto* whole = std::get_if<std::int32_t>(value)) {
        return std::to_string(*whole);
    }
    return std::get<std::string>(*value);
}

void MemoryPrefStore::SetInt(std::string_view key, std::int32_t value) {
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
    // Kinds are compared first, so int 1 does not match float 1. This also makes the std::get
    // below certain to find a float.
    if (held == nullptr || held->index() != value.index()) {
        return false;
    }
    if (const auto* number = std::get_if<float>(held)) {
        return std::bit_cast<std::uint32_t>(*number) ==
               std::bit_cast<std::uint32_t>(std::get<float>(value));
    }
    return *held == value;
}

// 3000000000 is kept as the text "3000000000", for which GetInt returns its default rather than a
// truncated number.
MemoryPrefStore::Value MemoryPrefStore::FromWideInt(std::int64_t value) {
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(value);
    }
    return std::to_string(value);
}

MemoryPrefStore::Value MemoryPrefStore::FromWideReal(double value) {
    // NaN and the infinities are floats as much as doubles.
    if (!std::isfinite(value)) {
        return static_cast<float>(value);
    }
    // The magnitude is checked first because narrowing a double beyond the float range is
    // undefined.
    if (std::fabs(value) <= std::numeric_limits<float>::max()) {
        const auto narrow = static_cast<float>(value);
        // Only an exact round trip is kept as a float: 0.5 survives it, while the double 0.1 does
        // not and becomes text.
        if (static_cast<double>(narrow) == value) {
            return narrow;
        }
    }
    // The shortest text that reads back as this double.
    return NumberText::Shortest(value);
}

// The lookup works on the view itself, so a key string is built only when the key is new.
void MemoryPrefStore::Set(std::string_view key, Value value) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        found->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
}

}  // namespace slicefall
