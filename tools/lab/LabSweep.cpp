/*
 * Builds the variants of a data file for a sweep. Parse turns the command-line text into a Plan,
 * Factors spreads the plan's steps evenly over its range, and Make scales a fresh copy of the
 * parsed file by each factor. A target starting with '/' is followed as a JSON pointer; otherwise
 * it is looked up as a table id, and all tables carrying that id are scaled. Bad input ends in
 * std::invalid_argument.
 */
#include "lab/LabSweep.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/NumberText.h"

namespace slicefall {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxSteps = 100;
constexpr const char* kForm =
    "--sweep takes TARGET=FROM:TO:STEPS (a table id such as Earnings, the same with .price, or a "
    "JSON pointer such as /physics/gravity; factors above 0; 1 to 100 steps)";

// Text that isn't a number and infinite or NaN values get the same message, so the range checks in
// Parse deal with finite numbers only.
double Number(std::string_view text) {
    const auto value = NumberText::Read<double>(text);
    if (!value || !std::isfinite(*value)) {
        throw std::invalid_argument(kForm);
    }
    return *value;
}

std::string FactorText(double factor) {
    std::ostringstream text;
    // The stream's default of six significant digits keeps labels short: a third reads "0.333333",
    // while the scaling itself uses the full factor.
    text << factor;
    return text.str();
}

// Every number under `node`, scaled; prices stay whole coins within 32 bits.
void ScaleNumbers(Json& node, double factor, bool whole) {
    // Strings, booleans and nulls are neither numbers nor containers, so they pass through
    // unchanged.
    if (node.is_number()) {
        const double scaled = node.get<double>() * factor;
        if (whole) {
            // Capped before rounding, so the result fits 32 bits however large the factor. Halves
            // round away from zero: 15 coins at x0.5 are 7.5 and become 8.
            node = static_cast<std::int64_t>(std::llround(
                std::min(scaled, static_cast<double>(std::numeric_limits<std::int32_t>::max()))));
        } else {
            node = scaled;
        }
        return;
    }
    if (node.is_array() || node.is_object()) {
        for (Json& child : node) {
            ScaleNumbers(child, factor, whole);
        }
    }
}

// The tables with this id, among the cutters' properties and the global ones.
std::vector<Json*> Tables(Json& document, const std::string& id) {
    // The pointers lead into document itself, so they hold only while its lists are not resized.
    // Several cutters may each have a table with the same id, hence a list.
    std::vector<Json*> tables;
    const auto take = [&](Json& list) {
        if (!list.is_array()) {
            return;
        }
        for (Json& table : list) {
            if (table.is_object() && table.value("id", std::string()) == id) {
                tables.push_back(&table);
            }
        }
    };
    if (document.contains("globalProperties")) {
        take(document["globalProperties"]);
    }
    if (document.contains("cutters") && document["cutters"].is_array()) {
        for (Json& cutter : document["cutters"]) {
            if (cutter.is_object() && cutter.contains("properties")) {
                take(cutter["properties"]);
            }
        }
    }
    return tables;
}

void Scale(Json& document, const std::string& target, double factor) {
    if (!target.empty() && target.front() == '/') {
        const Json::json_pointer pointer(target);
        // Checked first because operator[] on a mutable document would create the missing member
        // instead of failing.
        if (!document.contains(pointer)) {
            throw std::invalid_argument("--sweep: the data file has no " + target);
        }
        ScaleNumbers(document[pointer], factor, false);
        return;
    }
    constexpr std::string_view kPrice = ".price";
    // The strict comparison leaves at least one character for the id: "Earnings.price" is 14 long,
    // the suffix 6, so the id is the first 8, "Earnings".
    const bool price = target.size() > kPrice.size() &&
                       target.compare(target.size() - kPrice.size(), kPrice.size(), kPrice) == 0;
    const std::string id = price ? target.substr(0, target.size() - kPrice.size()) : target;
    const std::vector<Json*> tables = Tables(document, id);
    if (tables.empty()) {
        throw std::invalid_argument("--sweep: the data file has no upgrade table " + id);
    }
    for (Json* table : tables) {
        for (Json& level : (*table)["valueAndLockDetailses"]) {
            if (price) {
                ScaleNumbers(level["lockDetails"]["unlockCoins"], factor, true);
            } else {
                ScaleNumbers(level["value"], factor, false);
            }
        }
    }
}

}  // namespace

std::vector<double> LabSweep::Plan::Factors() const {
    std::vector<double> factors;
    for (int i = 0; i < steps; ++i) {
        // Both ends are included: 0.5 to 2 in 4 steps gives 0.5, 1, 1.5, 2. A single step takes
        // from alone, as steps - 1 would divide by zero. With from above to, the factors descend.
        factors.push_back(steps == 1 ? from : from + (to - from) * i / (steps - 1));
    }
    return factors;
}

LabSweep::Plan LabSweep::Parse(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        throw std::invalid_argument(kForm);
    }
    Plan plan;
    plan.target = std::string(text.substr(0, equals));
    const std::string_view range = text.substr(equals + 1);
    const std::size_t first = range.find(':');
    // A missing first colon is passed on as npos, so the one check below covers both. In "0.5:2:4"
    // the colons are at 3 and 5, giving "0.5", "2" and "4".
    const std::size_t second = first == std::string_view::npos ? first : range.find(':', first + 1);
    if (second == std::string_view::npos) {
        throw std::invalid_argument(kForm);
    }
    plan.from = Number(range.substr(0, first));
    plan.to = Number(range.substr(first + 1, second - first - 1));
    // Read as a double so that a fraction such as 2.5 is seen and refused by the floor test
    // instead of being cut to 2.
    const double steps = Number(range.substr(second + 1));
    if (!(plan.from > 0.0) || !(plan.to > 0.0) || steps != std::floor(steps) || steps < 1 ||
        steps > kMaxSteps) {
        throw std::invalid_argument(kForm);
    }
    plan.steps = static_cast<int>(steps);
    return plan;
}

std::vector<LabSweep::Variant> LabSweep::Make(const std::string& dataFileText, const Plan& plan) {
    const Json original = Json::parse(dataFileText);
    std::vector<Variant> variants;
    for (const double factor : plan.Factors()) {
        // Each factor starts from the untouched original; scaling one document repeatedly would
        // multiply the factors together. The ordered JSON type keeps the file's key order.
        Json document = original;
        Scale(document, plan.target, factor);
        variants.push_back({plan.target + " x" + FactorText(factor), factor, document.dump(2)});
    }
    return variants;
}

}  // namespace slicefall
