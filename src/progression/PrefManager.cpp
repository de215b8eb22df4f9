/*
 * Gives static, typed access to the current engine's preference store, which is looked up on each
 * call and not kept. Ints, floats and strings pass straight through. Longs are stored as decimal
 * text and bools as the int 1 or 0, so a key must be read as the kind it was written as.
 */
#include "progression/PrefManager.h"

#include <charconv>

#include "platform/Engine.h"

namespace slicefall {

namespace {
PrefStore& Store() {
    return Engine::Current().GetPrefs();
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

void PrefManager::SetInt(std::string_view key, std::int32_t val) {
    Store().SetInt(key, val);
}

std::int32_t PrefManager::GetInt(std::string_view key, std::int32_t defVal) {
    return Store().GetInt(key, defVal);
}

void PrefManager::SetFloat(std::string_view key, float val) {
    Store().SetFloat(key, val);
}

float PrefManager::GetFloat(std::string_view key, float defVal) {
    return Store().GetFloat(key, defVal);
}

void PrefManager::SetString(std::string_view key, std::string_view val) {
    Store().SetString(key, val);
}

std::string PrefManager::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}

void PrefManager::SetLong(std::string_view key, std::int64_t val) {
    Store().SetString(key, std::to_string(val));
}

// The default travels as text too, so an absent key gives val back, while stored text that does
// not parse gives 0 and not val.
std::int64_t PrefManager::GetLong(std::string_view key, std::int64_t val) {
    const std::string text = Store().GetString(key, std::to_string(val));
    std::int64_t parsed = 0;
    return TryParseLong(text, parsed) ? parsed : 0;
}

// Allows white space at both ends and one sign: " +42 " gives 42. When it returns false, result
// may still have been written, as "12x" leaves 12 there.
bool PrefManager::TryParseLong(std::string_view text, std::int64_t& result) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    // std::from_chars reads a minus but no plus, so the plus is removed first. Without the inner
    // check "+-5" would then pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // An out-of-range number sets error, and trailing characters leave end short of the text's
    // end; both are refused.
    return error == std::errc() && end == text.data() + text.size();
}

void PrefManager::SetBool(std::string_view key, bool val) {
    Store().SetInt(key, val ? 1 : 0);
}

// Only a stored 1 reads as true; another int, such as 2, is false.
bool PrefManager::GetBool(std::string_view key, bool def) {
    return Store().GetInt(key, def ? 1 : 0) == 1;
}

bool PrefManager::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void PrefManager::Clear() {
    Store().DeleteAll();
}

}  // namespace slicefall
