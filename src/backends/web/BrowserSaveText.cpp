/*
 * Turns the save's entries into JSON text and back. Encode joins the text each entry already
 * carries, so an entry that was never understood passes through; EntryOf makes that text for a
 * value the game sets. Decode parses the whole, throws Damaged when its outer shape is wrong, then
 * gives each entry its text through EntryText and, where it can, its value through ValueOf.
 * Numbers too large for a double are wrapped before parsing and unwrapped in EntryText.
 */
#include "backends/web/BrowserSaveText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace slicefall {
namespace {

using nlohmann::json;

// These serve both as the kind number in the text and as the index of the alternative in
// MemoryPrefStore::Value, so they must follow the order of its types; changing one would also
// misread saves already written.
constexpr int KIND_INT = 0;
constexpr int KIND_FLOAT = 1;
constexpr int KIND_STRING = 2;

// What a number too large for a double (1e400) becomes before parsing, which would refuse the
// whole text for it: an object no version of ours writes, holding the number's text.
constexpr const char* kOverflowKey = "\x01number";

json FloatJson(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    // Widened exactly; the text reads back to the same float.
    return static_cast<double>(value);
}

// The text with each number a double cannot hold made an overflow object; empty when there is
// none.
std::string WithOverflowsMarked(std::string_view text) {
    std::string out;
    bool marked = false;
    bool inString = false;
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character too, so an escaped quote does not end the
                // string.
                ++at;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && std::isdigit(static_cast<unsigned char>(c)) == 0) {
            continue;
        }
        std::size_t end = at + 1;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) != 0 || text[end] == '.' ||
                text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-')) {
            ++end;
        }
        const std::string number(text.substr(at, end - at));
        // strtod gives infinity for a number past a double's range. In [1,1e400] the 1 is left
        // alone; at 1e400 the text before it is copied, the object follows, and the closing
        // bracket comes with the last append.
        if (std::isinf(std::strtod(number.c_str(), nullptr))) {
            out.append(text.substr(copied, at - copied));
            out += json{{kOverflowKey, number}}.dump();
            copied = end;
            marked = true;
        }
        // The loop's own ++at then goes on at end, the first character after the number.
        at = end - 1;
    }
    if (!marked) {
        return {};
    }
    out.append(text.substr(copied));
    return out;
}

bool IsOverflow(const json& value) {
    return value.is_object() && value.size() == 1 && value.contains(kOverflowKey) &&
           value[kOverflowKey].is_string();
}

// The value as the desktop reads a row holding it, or nothing when it is of no kind the store
// keeps.
std::optional<MemoryPrefStore::Value> ValueOf(const json& value, bool floatKind) {
    // Unsigned comes first because is_number_integer is true for it as well, and reading it as
    // int64 would wrap past the largest one: 9223372036854775808 goes on as a real instead.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? MemoryPrefStore::FromWideInt(static_cast<std::int64_t>(number))
                   : MemoryPrefStore::FromWideReal(static_cast<double>(number));
    }
    if (value.is_number_integer()) {
        return MemoryPrefStore::FromWideInt(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        return MemoryPrefStore::FromWideReal(value.get<double>());
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Only under kind 1 do these words stand for floats; a text "nan" under kind 2 stays text.
        if (floatKind && text == "nan") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (floatKind && (text == "inf" || text == "-inf")) {
            return text == "inf" ? std::numeric_limits<float>::infinity()
                                 : -std::numeric_limits<float>::infinity();
        }
        return text;
    }
    if (value.is_null() && floatKind) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (IsOverflow(value)) {
        const bool negative = value[kOverflowKey].get_ref<const std::string&>().front() == '-';
        return MemoryPrefStore::FromWideReal(negative ? -std::numeric_limits<double>::infinity()
                                                      : std::numeric_limits<double>::infinity());
    }
    return std::nullopt;
}

// The entry's text as it was, numbers too large for a double as they were written.
std::string EntryText(const json& entry) {
    // Undoes the wrapping where the number is the value of a pair or the whole entry, so [1,1e400]
    // is written back with its own digits and not as the object.
    if (entry.is_array() && entry.size() == 2 && IsOverflow(entry[1])) {
        return "[" + entry[0].dump() + "," + entry[1][kOverflowKey].get<std::string>() + "]";
    }
    if (IsOverflow(entry)) {
        return entry[kOverflowKey].get<std::string>();
    }
    return entry.dump();
}

}  // namespace

BrowserSaveText::Entry BrowserSaveText::EntryOf(const MemoryPrefStore::Value& value) {
    json pair;
    switch (value.index()) {
        case KIND_INT:
            pair = json::array({KIND_INT, std::get<std::int32_t>(value)});
            break;
        case KIND_FLOAT:
            pair = json::array({KIND_FLOAT, FloatJson(std::get<float>(value))});
            break;
        default:
            pair = json::array({KIND_STRING, std::get<std::string>(value)});
            break;
    }
    return {pair.dump(), value, true};
}

std::string BrowserSaveText::Encode(const Entries& entries) {
    std::string text = R"({"format":)" + std::to_string(FORMAT) + R"(,"prefs":{)";
    bool first = true;
    for (const auto& [key, entry] : entries) {
        if (!first) {
            text += ',';
        }
        first = false;
        // The key is quoted and escaped by dump, but the entry's text goes in as it is and so must
        // be valid JSON already.
        text += json(key).dump();
        text += ':';
        text += entry.json;
    }
    return text + "}}";
}

std::string BrowserSaveText::Encode(const Values& values) {
    Entries entries;
    for (const auto& [key, value] : values) {
        entries.emplace(key, EntryOf(value));
    }
    return Encode(entries);
}

BrowserSaveText::Entries BrowserSaveText::Decode(std::string_view text) {
    // With exceptions off, a failed parse gives a discarded value. Only then is the text scanned
    // for oversized numbers, so an ordinary save is parsed once; an empty result means there were
    // none and the failure stands.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        const std::string marked = WithOverflowsMarked(text);
        if (!marked.empty()) {
            document = json::parse(marked, nullptr, false);
        }
    }
    if (document.is_discarded() || !document.is_object()) {
        throw Damaged("it is not the JSON the game writes");
    }
    const auto format = document.find("format");
    if (format == document.end() || !format->is_number_integer() || *format != FORMAT) {
        throw Damaged("it has no save format this game knows");
    }
    const auto prefs = document.find("prefs");
    if (prefs == document.end() || !prefs->is_object()) {
        throw Damaged("it holds no preferences");
    }
    Entries entries;
    for (const auto& [key, pair] : prefs->items()) {
        Entry entry{EntryText(pair), std::nullopt, false};
        // The value does not depend on a known kind: [7,5] gives 5 with knownKind false, while [0]
        // or a bare 5 keeps only its text.
        if (pair.is_array() && pair.size() == 2) {
            const json& kind = pair[0];
            entry.knownKind = kind.is_number_integer() && kind >= KIND_INT && kind <= KIND_STRING;
            entry.value = ValueOf(pair[1], kind.is_number_integer() && kind == KIND_FLOAT);
        }
        entries.emplace(key, std::move(entry));
    }
    return entries;
}

}  // namespace slicefall
