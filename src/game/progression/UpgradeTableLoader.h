#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/data/DataFile.h"
#include "game/progression/GlobalUpgrades.h"
#include "game/progression/PropertyAndUpgrade.h"
#include "game/progression/ValueRange.h"

namespace slicefall {

// Reads upgrade tables from the game's data file. Anything the tables cannot work with is a
// DataError naming the field: a missing or mistyped member, fewer than two levels, a negative
// price, an id the owner does not have, an id twice in one owner's list, an owner's id
// without a table, or a value outside its id's range.
class UpgradeTableLoader {
  public:
    // An id the owner has and the values it may take.
    struct Allowed {
        std::string_view id;
        ValueRange range;
    };

    struct CutterTables {
        int index = 0;
        std::vector<PropertyAndUpgrade> tables;
    };

    // root.globalProperties, in authored order, one table for each of the rows.
    static std::vector<PropertyAndUpgrade> ReadGlobalTables(
        const DataFile::Node& root, std::span<const GlobalUpgrade> rows = GlobalUpgrades::ALL);
    // root.cutters[*]: each cutter's _index and properties; every _index must be its own.
    static std::vector<CutterTables> ReadCutters(const DataFile::Node& root);
    // One cutter object's properties.
    static std::vector<PropertyAndUpgrade> ReadCutterTables(const DataFile::Node& cutter);

    // A list of tables whose ids must be exactly the allowed ones, each once, in any order.
    static std::vector<PropertyAndUpgrade> ReadTables(const DataFile::Node& list,
                                                      std::span<const Allowed> allowed);
    static PropertyAndUpgrade ReadTable(const DataFile::Node& table);
};

}  // namespace slicefall
