/*
 * Turns the map of preferences into one JSON text and back. Encode wraps each value in a pair with
 * its kind number, which Decode uses to choose the type to restore. Decode checks from the outside
 * in: syntax, format number, the prefs object, then each entry. The first mismatch throws, and the
 * map is returned only after every entry has passed.
 */
#include "backends/web/BrowserSaveText.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace slicefall {
namespace {

using nlohmann::json;

// Encode compares these with the variant's index, so they must follow the order of the
// alternatives in MemoryPrefStore::Value. They are also stored in saves, so renumbering would make
// existing ones misread or refused.
constexpr int KIND_INT = 0;
constexpr int KIND_FLOAT = 1;
constexpr int KIND_STRING = 2;

// The JSON library would write a non-finite number as null, which FloatFrom refuses, hence the
// texts.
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

float FloatFrom(const json& value, const std::string& key) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "nan") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "inf" || text == "-inf") {
            return text == "inf" ? std::numeric_limits<float>::infinity()
                                 : -std::numeric_limits<float>::infinity();
        }
    } else if (value.is_number()) {
        const double number = value.get<double>();
        // Checked before narrowing, since converting a double outside float's range is undefined:
        // 1e39 is refused. Whole numbers are accepted, so 5 reads as 5.0.
        if (std::fabs(number) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(number);
        }
    }
    // Reached by any other text, by other JSON types and by numbers too large for a float.
    throw BrowserSaveText::Damaged("'" + key + "' is no float");
}

}  // namespace

std::string BrowserSaveText::Encode(const Values& values) {
    json prefs = json::object();
    for (const auto& [key, value] : values) {
        switch (value.index()) {
            case KIND_INT:
                prefs[key] = json::array({KIND_INT, std::get<std::int32_t>(value)});
                break;
            case KIND_FLOAT:
                prefs[key] = json::array({KIND_FLOAT, FloatJson(std::get<float>(value))});
                break;
            default:
                prefs[key] = json::array({KIND_STRING, std::get<std::string>(value)});
                break;
        }
    }
    // Each inner list is a pair that starts with a string, so the library builds an object here,
    // not an array.
    return json{{"format", FORMAT}, {"prefs", std::move(prefs)}}.dump();
}

BrowserSaveText::Values BrowserSaveText::Decode(std::string_view text) {
    // The false turns off the parser's own exceptions; bad syntax gives a discarded value instead,
    // so it too is reported as Damaged.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        throw Damaged("it is not the JSON the game writes");
    }
    const auto format = document.find("format");
    // The type test matters because the library compares 1.0 and 1 as equal; only an integer
    // passes.
    if (format == document.end() || !format->is_number_integer() || *format != FORMAT) {
        throw Damaged("it has no save format this game knows");
    }
    const auto prefs = document.find("prefs");
    if (prefs == document.end() || !prefs->is_object()) {
        throw Damaged("it holds no preferences");
    }
    Values values;
    for (const auto& [key, entry] : prefs->items()) {
        // The shape is settled first, so that taking elements 0 and 1 below is valid.
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer()) {
            throw Damaged("'" + key + "' is no [kind, value] pair");
        }
        const json& value = entry[1];
        const auto kind = entry[0].get<std::int64_t>();
        if (kind == KIND_INT) {
            // A number past 64 bits parses as unsigned and must not wrap into range.
            const bool fits =
                value.is_number_integer() &&
                (value.is_number_unsigned()
                     ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                     : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                           value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
            // 2147483647 passes and 2147483648 does not. 18446744073709551615 would become -1 if
            // read as signed, but is compared unsigned and refused.
            if (!fits) {
                throw Damaged("'" + key + "' is no 32-bit int");
            }
            values.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        } else if (kind == KIND_FLOAT) {
            values.emplace(key, FloatFrom(value, key));
        } else if (kind == KIND_STRING && value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else {
            // Kind 2 with a value that is not text also ends here.
            throw Damaged("'" + key + "' has an unknown kind");
        }
    }
    return values;
}

}  // namespace slicefall
