#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/data/DataFile.h"
#include "game/progression/PropertyAndUpgrade.h"

namespace slicefall {

// Reads upgrade tables from the game's data file. Anything the tables cannot work with is a
// DataError naming the field: a missing or mistyped member, fewer than two levels, a negative
// price, an id the owner does not have, an id twice in one owner's list, an owner's id
// without a table, or a value outside its id's range.
class UpgradeTableLoader {
  public:
    // What the game can play with, for every level 0 to 99 (authored or extended) and for
    // _maxValue. Both ends included.
    struct ValueRange {
        std::string_view id;
        float min = 0.0f;
        float max = 0.0f;
    };
    static constexpr ValueRange VALUE_RANGES[] = {
        // The time scale: 0 stops the game while objects keep coming; with the 2x video boost
        // the top is 8, all the fixed physics steps one frame may take.
        {"SpeedMultiplexer", 0.1f, 4.0f},
        {"EarningsMultiplexer", 0.1f, 1000.0f},
        // Fruit a second: below, no fruit to speak of; above, more than the column can cut.
        {"FruitSpawnRate", 0.1f, 20.0f},
        // World units a second; the playfield is about 10 wide.
        {"Speed", 0.1f, 60.0f},
        // Whole coins: a cut or a full balance must fit the 32-bit money with room to spare.
        {"Earnings", 1.0f, 100'000'000.0f},
        {"MaxBalance", 1.0f, 1'000'000'000.0f},
    };
    static const ValueRange& RangeOf(std::string_view id);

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
