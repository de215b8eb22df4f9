/*
 * Reads and writes the engine's preference store as typed values, with checked reads for numbers
 * that play depends on. The plain methods hand the key straight to the store, while GetIntIn,
 * GetFloatIn, GetBoolIn and GetLongIn first ask whether the key exists, then test whether the
 * stored value fits the kind, and only then apply the range. When a value does not fit, all but
 * GetLongIn fall back on ReadWide. They correct what they return and leave the store alone, and
 * WarnOnce keeps the warned keys in the engine's shared state.
 */
#include "game/progression/PrefManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "engine/core/NumberText.h"
#include "engine/scene/Engine.h"

namespace slicefall {

namespace {
// Keys already warned about in this run.
struct WarnedKeys {
    std::set<std::string, std::less<>> keys;
};

std::string FloatText(float value) {
    return NumberText::Shortest(value);
}

// A stored number at full width, and as it is shown in a warning.
struct WideNumber {
    // A double holds each 32-bit int and each float exactly, so range checks made on it lose
    // nothing at the bounds.
    double value;
    // May be empty when the value came from a float; GetFloatIn then writes the text itself if it
    // has to warn.
    std::string shown;
};

// What a key holds as a number, however wide: a text (an int reads as its decimal text) parsed
// as a double, or a float. Nothing when it holds no number.
std::optional<WideNumber> ReadWide(const PrefStore& store, std::string_view key) {
    // Two different defaults agree only when the stored value is read, not a default.
    const std::string text = store.GetString(key, "a");
    if (text == store.GetString(key, "b")) {
        const auto value = NumberText::Read<double>(text);
        if (!value) {
            return std::nullopt;
        }
        return WideNumber{*value, text};
    }
    const float real = store.GetFloat(key, 0.0f);
    // Bits are compared because a NaN is unequal to itself: a stored NaN must count as found here,
    // so that the caller can reject it as a NaN.
    if (std::bit_cast<std::uint32_t>(real) !=
        std::bit_cast<std::uint32_t>(store.GetFloat(key, 1.0f))) {
        return std::nullopt;
    }
    return WideNumber{real, FloatText(real)};
}

// A fixed set of characters, so parsing a save does not depend on the locale, and a negative char
// is fine here, unlike in std::isspace.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

void PrefManager::SetInt(Engine& engine, std::string_view key, std::int32_t val) {
    engine.GetPrefs().SetInt(key, val);
}

std::int32_t PrefManager::GetInt(Engine& engine, std::string_view key, std::int32_t defVal) {
    return engine.GetPrefs().GetInt(key, defVal);
}

void PrefManager::SetFloat(Engine& engine, std::string_view key, float val) {
    engine.GetPrefs().SetFloat(key, val);
}

float PrefManager::GetFloat(Engine& engine, std::string_view key, float defVal) {
    return engine.GetPrefs().GetFloat(key, defVal);
}

void PrefManager::SetString(Engine& engine, std::string_view key, std::string_view val) {
    engine.GetPrefs().SetString(key, val);
}

std::string PrefManager::GetString(Engine& engine, std::string_view key, std::string_view def) {
    return engine.GetPrefs().GetString(key, def);
}

void PrefManager::SetLong(Engine& engine, std::string_view key, std::int64_t val) {
    engine.GetPrefs().SetString(key, std::to_string(val));
}

std::int64_t PrefManager::GetLong(Engine& engine, std::string_view key, std::int64_t val) {
    // The default travels as text through the same parse, so an absent key gives back val exactly,
    // down to the lowest 64-bit value.
    const std::string text = engine.GetPrefs().GetString(key, std::to_string(val));
    std::int64_t parsed = 0;
    return TryParseLong(text, parsed) ? parsed : 0;
}

// Trims both ends, takes off one plus sign and leaves the digits and a minus to NumberText. " +42
// " gives 42. On failure result keeps what the caller had in it, so it must not be read as a
// parsed value.
bool PrefManager::TryParseLong(std::string_view text, std::int64_t& result) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // With the plus gone, "+-5" would otherwise be read as -5.
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    const auto read = NumberText::Read<std::int64_t>(text);
    if (!read) {
        return false;
    }
    result = *read;
    return true;
}

void PrefManager::SetBool(Engine& engine, std::string_view key, bool val) {
    engine.GetPrefs().SetInt(key, val ? 1 : 0);
}

bool PrefManager::GetBool(Engine& engine, std::string_view key, bool def) {
    return engine.GetPrefs().GetInt(key, def ? 1 : 0) == 1;
}

void PrefManager::WarnOnce(Engine& engine, std::string_view key, const std::string& problem) {
    // The insertion tells whether the key is new. Only the key counts, not the problem, so a
    // second, different problem under the same key stays silent for the rest of the run.
    if (engine.Shared<WarnedKeys>().keys.emplace(key).second) {
        engine.GetLog().Warning("Stored \"" + std::string(key) + "\" " + problem);
    }
}

// Needs min <= max, as std::clamp does. def is returned as given, without being held to the range,
// so the caller must pass a usable one.
std::int32_t PrefManager::GetIntIn(Engine& engine, std::string_view key, std::int32_t def,
                                   std::int32_t min, std::int32_t max) {
    const PrefStore& store = engine.GetPrefs();
    if (!store.HasKey(key)) {
        return def;
    }
    const std::int32_t value = store.GetInt(key, 0);
    // A stored 7 comes back as 7 from both reads; a value the store cannot give as an int comes
    // back as 0 and then as 1. One read alone could not tell a stored 0 from the default.
    if (value == store.GetInt(key, 1)) {
        const std::int32_t used = std::clamp(value, min, max);
        if (used != value) {
            WarnOnce(engine, key,
                     "= " + std::to_string(value) + " is outside " + std::to_string(min) + ".." +
                         std::to_string(max) + "; using " + std::to_string(used));
        }
        return used;
    }
    // No 32-bit int: a number past those bits, a fraction, or no number at all.
    const std::optional<WideNumber> wide = ReadWide(store, key);
    if (!wide || std::isnan(wide->value)) {
        WarnOnce(engine, key, "is not a number; using " + std::to_string(def));
        return def;
    }
    // Infinities skip this test and go on to the clamp, so they end at max or min rather than at
    // def.
    if (std::isfinite(wide->value) && wide->value != std::trunc(wide->value)) {
        WarnOnce(engine, key,
                 "= " + wide->shown + " is not a whole number; using " + std::to_string(def));
        return def;
    }
    // The clamp must come before the cast, since converting a double beyond the int range is
    // undefined. With a max of 2147483647, a stored 3000000000 becomes 2147483647.
    const auto used = static_cast<std::int32_t>(
        std::clamp(wide->value, static_cast<double>(min), static_cast<double>(max)));
    WarnOnce(engine, key,
             "= " + wide->shown + " is outside " + std::to_string(min) + ".." +
                 std::to_string(max) + "; using " + std::to_string(used));
    return used;
}

// Same order of checks as GetIntIn, with min <= max needed again. A good value costs a key lookup
// and two reads but no text, and only a value that is no float takes the slower way through
// ReadWide.
float PrefManager::GetFloatIn(Engine& engine, std::string_view key, float def, float min,
                              float max) {
    const PrefStore& store = engine.GetPrefs();
    if (!store.HasKey(key)) {
        return def;
    }
    const float real = store.GetFloat(key, 0.0f);
    std::optional<WideNumber> number;
    if (std::bit_cast<std::uint32_t>(real) ==
        std::bit_cast<std::uint32_t>(store.GetFloat(key, 1.0f))) {
        // Its text is written only for a warning: this read runs every frame.
        number = WideNumber{real, {}};
    } else {
        // No float: a number past a float's range, or no number at all.
        number = ReadWide(store, key);
    }
    // NaN has to go before the clamp: it compares false with both ends and would pass through
    // unchanged.
    if (!number || std::isnan(number->value)) {
        WarnOnce(engine, key, "is not a number; using " + FloatText(def));
        return def;
    }
    const double used =
        std::clamp(number->value, static_cast<double>(min), static_cast<double>(max));
    if (used != number->value) {
        // An empty text marks a number that came from a float, so the cast back to float is exact.
        const std::string shown =
            number->shown.empty() ? FloatText(static_cast<float>(number->value)) : number->shown;
        WarnOnce(engine, key,
                 "= " + shown + " is outside " + FloatText(min) + ".." + FloatText(max) +
                     "; using " + FloatText(static_cast<float>(used)));
    }
    return static_cast<float>(used);
}

// def and unreadable are separate so that a missing key and a damaged one can give different
// answers, as for a flag that starts true but must not turn true again through a broken save.
bool PrefManager::GetBoolIn(Engine& engine, std::string_view key, bool def, bool unreadable) {
    const PrefStore& store = engine.GetPrefs();
    if (!store.HasKey(key)) {
        return def;
    }
    const std::int32_t value = store.GetInt(key, 0);
    if (value == store.GetInt(key, 1)) {
        return value == 1;
    }
    // A whole number past 32 bits is not 1.
    const std::optional<WideNumber> wide = ReadWide(store, key);
    // Such a number reads false without a warning, because it is a usable answer. Fractions,
    // infinities and NaN go on to the warning.
    if (wide && std::isfinite(wide->value) && wide->value == std::trunc(wide->value)) {
        return false;
    }
    WarnOnce(engine, key,
             "is not a whole number; using " + std::string(unreadable ? "true" : "false"));
    return unreadable;
}

std::int64_t PrefManager::GetLongIn(Engine& engine, std::string_view key, std::int64_t def,
                                    std::int64_t min, std::int64_t max) {
    const PrefStore& store = engine.GetPrefs();
    if (!store.HasKey(key)) {
        return def;
    }
    // Longs are kept as text, so there is no wide reading here: a number past 64 bits fails the
    // parse and gives def.
    const std::string text = store.GetString(key, "");
    std::int64_t value = 0;
    if (!TryParseLong(text, value)) {
        WarnOnce(engine, key, "is not a whole number; using " + std::to_string(def));
        return def;
    }
    if (value < min || value > max) {
        WarnOnce(engine, key,
                 "= " + std::to_string(value) + " is outside " + std::to_string(min) + ".." +
                     std::to_string(max) + "; using " + std::to_string(def));
        return def;
    }
    return value;
}

bool PrefManager::HasKey(Engine& engine, std::string_view key) {
    return engine.GetPrefs().HasKey(key);
}

// Takes the consent answer and the settings too. ProgressReset is the way to clear progress and
// keep those.
void PrefManager::Clear(Engine& engine) {
    engine.GetPrefs().DeleteAll();
}

}  // namespace slicefall
