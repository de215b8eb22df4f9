#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/DataFile.h"
#include "progression/PropertyAndUpgrade.h"

namespace slicefall {

// Reads upgrade tables from the game's data file. Anything the tables cannot work with is a
// DataError naming the field: a missing or mistyped member, fewer than two levels, a negative
// price, an id the owner does not have, an id twice in one owner's list, or an owner's id
// without a table.
class UpgradeTableLoader {
  public:
    struct CutterTables {
        int index = 0;
        std::vector<PropertyAndUpgrade> tables;
    };

    static constexpr std::string_view GLOBAL_PROPERTY_IDS[] = {
        "SpeedMultiplexer", "EarningsMultiplexer", "FruitSpawnRate"};
    static constexpr std::string_view CUTTER_PROPERTY_IDS[] = {"Speed", "Earnings", "MaxBalance"};

    // root.globalProperties, in authored order.
    static std::vector<PropertyAndUpgrade> ReadGlobalTables(const DataFile::Node& root);
    // root.cutters[*]: each cutter's _index and properties; every _index must be its own.
    static std::vector<CutterTables> ReadCutters(const DataFile::Node& root);
    // One cutter object's properties.
    static std::vector<PropertyAndUpgrade> ReadCutterTables(const DataFile::Node& cutter);

    // A list of tables whose ids must be exactly the given ones, each once, in any order.
    static std::vector<PropertyAndUpgrade> ReadTables(const DataFile::Node& list,
                                                      std::span<const std::string_view> ids);
    static PropertyAndUpgrade ReadTable(const DataFile::Node& table);
};

}  // namespace slicefall
