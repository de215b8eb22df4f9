/*
 * Turns the upgrade tables of the data file into PropertyAndUpgrade objects and stops at the first
 * entry that breaks a rule. Global and per-cutter tables both go through ReadTables and differ
 * only in the allowed ids passed to it. For each list entry ReadTable checks the structure, then
 * ReadTables matches the id and CheckValues tests the numbers against that id's range. Allowed ids
 * left without a table are looked for last. Code after a Fail call relies on Fail not returning.
 */
#include "game/progression/UpgradeTableLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "engine/data/JsonWriter.h"
#include "game/progression/CutterUpgrades.h"

namespace slicefall {

namespace {

std::string IdList(std::span<const UpgradeTableLoader::Allowed> allowed) {
    std::string text;
    for (const UpgradeTableLoader::Allowed& entry : allowed) {
        if (!text.empty()) {
            text += ", ";
        }
        text += entry.id;
    }
    return text;
}

// Reduces rows of either upgrade type to the two members ReadTables needs, so that it need not be
// a template. Allowed::id is a view, so the text behind the row ids must outlive the result.
template <class Row>
std::vector<UpgradeTableLoader::Allowed> AllowedBy(std::span<const Row> rows) {
    std::vector<UpgradeTableLoader::Allowed> allowed;
    allowed.reserve(rows.size());
    for (const Row& row : rows) {
        allowed.push_back({row.id, row.range});
    }
    return allowed;
}

// Writes whole numbers without an exponent, since %g keeps six significant digits and would turn
// 2500000 into 2.5e+06. The 1e12 bound keeps the %.0f text well inside the 32 characters;
// fractions, infinities and NaN take the %g path.
std::string Number(float value) {
    const auto number = static_cast<double>(value);
    char text[32];
    if (number == std::trunc(number) && std::fabs(number) < 1e12) {
        std::snprintf(text, sizeof text, "%.0f", number);
    } else {
        std::snprintf(text, sizeof text, "%g", number);
    }
    return text;
}

std::string RangeText(const ValueRange& range) {
    return "from " + Number(range.min) + " to " + Number(range.max);
}

// Every level the game can reach, authored or extended; past the last level the value stays.
void CheckValues(const DataFile::Node& table, const PropertyAndUpgrade& read,
                 const ValueRange& range) {
    // Kept so that a failure can name the exact level; ReadTable adds one entry per level, so i
    // means the same place in both arrays.
    const DataFile::Node levels = table["valueAndLockDetailses"];
    const int authored = static_cast<int>(read.valueAndLockDetailses.size());
    for (int i = 0; i < authored; ++i) {
        const float value = read.valueAndLockDetailses[static_cast<std::size_t>(i)].value;
        if (!range.Contains(value)) {
            levels.At(static_cast<std::size_t>(i))["value"].Fail(
                "must be " + RangeText(range) + " for " + read.id + ", is " + Number(value));
        }
    }
    // Tested on its own, so the maximum must lie in the range even when no level reaches it.
    if (!range.Contains(read.MaxValue())) {
        table["_maxValue"].Fail("must be " + RangeText(range) + " for " + read.id + ", is " +
                                Number(read.MaxValue()));
    }
    // Starts at the first level the file does not list, so a table whose authored values all fit
    // can still fail here. With TotalCount() or more authored levels the loop does nothing.
    for (int i = authored; i < PropertyAndUpgrade::TotalCount(); ++i) {
        const float value = read.GetPropertyAt(i).value;
        if (!range.Contains(value)) {
            levels.Fail("reach " + Number(value) + " at level " + std::to_string(i) +
                        " when extended by their last step; " + read.id + " must stay " +
                        RangeText(range));
        }
    }
}

}  // namespace

std::vector<PropertyAndUpgrade> UpgradeTableLoader::ReadGlobalTables(
    const DataFile::Node& root, std::span<const GlobalUpgrade> rows) {
    // The temporary vector lives until ReadTables returns, which is long enough for the span made
    // from it.
    return ReadTables(root.Array("globalProperties"), AllowedBy(rows));
}

std::vector<UpgradeTableLoader::CutterTables> UpgradeTableLoader::ReadCutters(
    const DataFile::Node& root) {
    const DataFile::Node list = root.Array("cutters");
    std::vector<CutterTables> cutters;
    cutters.reserve(list.Size());
    // _index names the cutter's stored key, so two cutters with one index would share a save.
    std::unordered_map<int, std::size_t> firstWithIndex;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DataFile::Node cutter = list.At(i).RequireObject();
        CutterTables entry;
        entry.index = cutter.Int("_index");
        // emplace leaves an existing entry alone, so found->second is the position of the first
        // cutter with this index. If cutters 0 and 2 both have _index 5, the third pass gets
        // inserted == false and the message on entry 2 points to entry 0.
        const auto [found, inserted] = firstWithIndex.emplace(entry.index, i);
        if (!inserted) {
            cutter["_index"].Fail(std::to_string(entry.index) + " is already used by " +
                                  list.At(found->second).Path());
        }
        entry.tables = ReadCutterTables(cutter);
        cutters.push_back(std::move(entry));
    }
    return cutters;
}

std::vector<PropertyAndUpgrade> UpgradeTableLoader::ReadCutterTables(const DataFile::Node& cutter) {
    return ReadTables(cutter.Array("properties"),
                      AllowedBy(std::span<const CutterUpgrade>(CutterUpgrades::ALL)));
}

std::vector<PropertyAndUpgrade> UpgradeTableLoader::ReadTables(
    const DataFile::Node& list, std::span<const Allowed> allowed) {
    list.RequireArray();
    std::vector<PropertyAndUpgrade> tables;
    tables.reserve(list.Size());
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DataFile::Node table = list.At(i);
        PropertyAndUpgrade read = ReadTable(table);
        const auto kind = std::find_if(allowed.begin(), allowed.end(),
                                       [&](const Allowed& entry) { return entry.id == read.id; });
        if (kind == allowed.end()) {
            table["id"].Fail(JsonWriter::Quote(read.id) + " is not one of " + IdList(allowed));
        }
        const auto same =
            std::find_if(tables.begin(), tables.end(),
                         [&](const PropertyAndUpgrade& t) { return t.id == read.id; });
        if (same != tables.end()) {
            // Each earlier pass added exactly one table, so a position in tables is also the
            // position in list.
            const auto first = static_cast<std::size_t>(same - tables.begin());
            table["id"].Fail(JsonWriter::Quote(read.id) + " is already used by " +
                             list.At(first).Path());
        }
        CheckValues(table, read, kind->range);
        tables.push_back(std::move(read));
    }
    // With unknown and repeated ids already refused, finding a table for each allowed id makes the
    // match exact. An empty list fails here on the first allowed id.
    for (const Allowed& entry : allowed) {
        const auto found =
            std::find_if(tables.begin(), tables.end(),
                         [&](const PropertyAndUpgrade& t) { return t.id == entry.id; });
        if (found == tables.end()) {
            list.Fail("has no table with id " + JsonWriter::Quote(entry.id));
        }
    }
    return tables;
}

// Checks structure, prices and the number of levels; the id and the value ranges are left to
// ReadTables, so a direct caller gets neither test.
PropertyAndUpgrade UpgradeTableLoader::ReadTable(const DataFile::Node& table) {
    table.RequireObject();
    std::string id = table.String("id");
    std::string name = table.String("name");
    const DataFile::Node levels = table.Array("valueAndLockDetailses");
    std::vector<PropertyAndUpgrade::ValueAndLockDetails> read;
    read.reserve(levels.Size());
    for (std::size_t i = 0; i < levels.Size(); ++i) {
        const DataFile::Node level = levels.At(i).RequireObject();
        PropertyAndUpgrade::ValueAndLockDetails entry;
        entry.value = level.Float("value");
        const DataFile::Node lock = level.Object("lockDetails");
        entry.lockDetails.hasVideoUnLock = lock.Bool("hasVideoUnLock");
        entry.lockDetails.useCoins = lock.Bool("useCoins");
        entry.lockDetails.unlockCoins = lock.Int("unlockCoins");
        // Zero is accepted, and the sign is checked even when useCoins is false.
        if (entry.lockDetails.unlockCoins < 0) {
            lock["unlockCoins"].Fail("must not be negative");
        }
        read.push_back(entry);
    }
    // Levels past the authored ones follow the last step, which needs two levels.
    if (read.size() < 2) {
        levels.Fail("must have at least 2 levels, has " + std::to_string(read.size()));
    }
    const float maxValue = table.Float("_maxValue");
    const bool integerValue = table.Bool("_integerValue");
    return PropertyAndUpgrade(std::move(id), std::move(name), std::move(read), maxValue,
                              integerValue);
}

}  // namespace slicefall
