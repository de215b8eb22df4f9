/*
 * Tests the upgrade tables read from game.json in two ways. The first group loads the shipped file
 * and holds its contents to rules on order, size, prices and growth, both for the authored levels
 * and for the ones computed beyond them. The second group parses the same file as plain JSON,
 * damages one field at a time, writes the result to a temporary file and compares the loader's
 * message word for word. Both go through ReadAll, so the global tables and the cutters are loaded
 * in the same way throughout. The edits address entries by position, so they rely on the shipped
 * file keeping its order.
 */
#include "game/progression/UpgradeTableLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace slicefall {
namespace {

const std::filesystem::path GAME_DATA = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

struct AllTables {
    std::vector<PropertyAndUpgrade> global;
    std::vector<UpgradeTableLoader::CutterTables> cutters;
};

// A braced list is evaluated from left to right, so the global tables are read first and a fault
// in them is met before one in the cutters. The results are returned by value, which lets callers
// pass a temporary DataFile.
AllTables ReadAll(const DataFile& file) {
    return {UpgradeTableLoader::ReadGlobalTables(file.Root()),
            UpgradeTableLoader::ReadCutters(file.Root())};
}

// Lists the global tables first, then those of each cutter in turn. The pointers lead into all, so
// it must outlive the list and its vectors must not change meanwhile.
std::vector<const PropertyAndUpgrade*> Every(const AllTables& all) {
    std::vector<const PropertyAndUpgrade*> tables;
    for (const PropertyAndUpgrade& table : all.global) {
        tables.push_back(&table);
    }
    for (const auto& cutter : all.cutters) {
        for (const PropertyAndUpgrade& table : cutter.tables) {
            tables.push_back(&table);
        }
    }
    return tables;
}

// Looks a table up by id. An absent id throws, which gtest reports as a failure of the running
// test, and the reference returned lasts as long as the vector passed in.
const PropertyAndUpgrade& Table(const std::vector<PropertyAndUpgrade>& tables,
                                const std::string& id) {
    const auto found = std::find_if(tables.begin(), tables.end(),
                                    [&](const PropertyAndUpgrade& t) { return t.id == id; });
    if (found == tables.end()) {
        throw std::logic_error("no table " + id);
    }
    return *found;
}

class ShippedDataTest : public testing::Test {
  protected:
    // Loaded anew for each test, since gtest builds a fixture object per test. A file that fails
    // to load therefore fails the test before its body starts.
    AllTables all = ReadAll(DataFile::Load(GAME_DATA));
};

TEST_F(ShippedDataTest, HoldsTheGlobalTablesAndSixOrMoreCutters) {
    ASSERT_EQ(all.global.size(), 3u);
    EXPECT_EQ(all.global[0].id, "SpeedMultiplexer");
    EXPECT_EQ(all.global[1].id, "EarningsMultiplexer");
    EXPECT_EQ(all.global[2].id, "FruitSpawnRate");
    ASSERT_GE(all.cutters.size(), 6u);
    for (std::size_t i = 0; i < all.cutters.size(); ++i) {
        // The index has to equal the position, so cutters come out in ascending order from 0 with
        // no gaps or repeats.
        EXPECT_EQ(all.cutters[i].index, static_cast<int>(i));
        ASSERT_EQ(all.cutters[i].tables.size(), 3u);
        EXPECT_EQ(all.cutters[i].tables[0].id, "Speed");
        EXPECT_EQ(all.cutters[i].tables[1].id, "Earnings");
        EXPECT_EQ(all.cutters[i].tables[2].id, "MaxBalance");
    }
}

// What the authoring checks look for, plus what extrapolation needs of the last two levels.
TEST_F(ShippedDataTest, TablesMeetTheAuthoringRules) {
    for (const PropertyAndUpgrade* table : Every(all)) {
        const auto& levels = table->valueAndLockDetailses;
        SCOPED_TRACE(table->id + " " + table->name);
        // Stops here on a short table, because the code below reads the last two levels by
        // position.
        ASSERT_GE(levels.size(), 8u);
        EXPECT_FALSE(table->name.empty());
        int videos = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const LockDetails& lock = levels[i].lockDetails;
            // Exactly one way to unlock each level: coins, or a video.
            EXPECT_NE(lock.hasVideoUnLock, lock.useCoins) << i;
            videos += lock.hasVideoUnLock ? 1 : 0;
            if (i > 0) {
                EXPECT_GT(levels[i].value, levels[i - 1].value) << i;
                EXPECT_GE(lock.unlockCoins, levels[i - 1].lockDetails.unlockCoins) << i;
            }
        }
        EXPECT_GE(videos, 1);
        // Integer division rounds down: a table of 8 levels may have at most 8 / 3 = 2 video
        // levels.
        EXPECT_LE(videos, static_cast<int>(levels.size()) / 3);
        // The extrapolated levels copy the last level's terms: they must stay coin levels
        // that keep getting dearer.
        const LockDetails& last = levels.back().lockDetails;
        const LockDetails& prev = levels[levels.size() - 2].lockDetails;
        EXPECT_TRUE(last.useCoins && prev.useCoins);
        // Stricter than the check in the loop, which lets neighbouring prices be equal. Equal
        // prices at the end would give the extrapolation no rise to continue.
        EXPECT_GT(last.unlockCoins, prev.unlockCoins);

        const bool integer = table->id == "Earnings" || table->id == "MaxBalance";
        EXPECT_EQ(table->IntegerValue(), integer);
        EXPECT_GT(table->MaxValue(), levels.back().value);
        EXPECT_FLOAT_EQ(table->GetPropertyAt(99).value, table->MaxValue());
        // Covers authored and extrapolated levels alike, starting at 1 so that each has a lower
        // neighbour. Equal values are accepted here, while the authored levels above must strictly
        // rise.
        for (int i = 1; i < PropertyAndUpgrade::TotalCount(); ++i) {
            const float value = table->GetPropertyAt(i).value;
            EXPECT_GE(value, table->GetPropertyAt(i - 1).value) << i;
            if (integer) {
                EXPECT_EQ(value, std::trunc(value)) << i;
            }
            // A price that wrapped round to a negative number at a high level would be caught here
            // too.
            EXPECT_GT(table->GetLockDetails(i).unlockCoins, 0) << i;
        }
    }
}

TEST_F(ShippedDataTest, MagnitudesFitThePlayfieldAndTheStartingMoney) {
    const auto value = [](const PropertyAndUpgrade& table, int level) {
        return table.GetPropertyAt(level).value;
    };
    EXPECT_FLOAT_EQ(value(Table(all.global, "SpeedMultiplexer"), 0), 1.0f);
    EXPECT_LE(value(Table(all.global, "SpeedMultiplexer"), 99), 3.0f);
    EXPECT_FLOAT_EQ(value(Table(all.global, "EarningsMultiplexer"), 0), 1.0f);
    EXPECT_GE(value(Table(all.global, "FruitSpawnRate"), 0), 0.5f);
    EXPECT_LE(value(Table(all.global, "FruitSpawnRate"), 99), 6.0f);

    const auto& first = all.cutters[0].tables;
    EXPECT_GE(value(Table(first, "Earnings"), 0), 5.0f);
    EXPECT_LE(value(Table(first, "Earnings"), 0), 10.0f);
    EXPECT_GE(value(Table(first, "MaxBalance"), 0), 50.0f);
    EXPECT_LE(value(Table(first, "MaxBalance"), 0), 100.0f);
    // The first upgrade of the first cutter is bought with the starting 1000 coins.
    for (const PropertyAndUpgrade& table : first) {
        EXPECT_TRUE(table.GetLockDetails(1).useCoins) << table.id;
        EXPECT_LE(table.GetLockDetails(1).unlockCoins, 300) << table.id;
    }
    for (std::size_t c = 0; c < all.cutters.size(); ++c) {
        const auto& tables = all.cutters[c].tables;
        // Both bounds are checked at each level rather than just at the ends, so a value that
        // strays in the middle is found as well.
        for (int level = 0; level < PropertyAndUpgrade::TotalCount(); ++level) {
            EXPECT_GE(value(Table(tables, "Speed"), level), 1.0f) << c;
            EXPECT_LE(value(Table(tables, "Speed"), level), 12.0f) << c;
        }
        // The first cutter has none before it, and c - 1 would wrap round because c is unsigned.
        if (c > 0) {
            // Later cutters earn more and cost more.
            const auto& before = all.cutters[c - 1].tables;
            for (const char* id : {"Earnings", "MaxBalance"}) {
                EXPECT_GT(value(Table(tables, id), 0), value(Table(before, id), 0)) << c;
            }
            // Speed joins the price comparison but not the value comparison above: a later cutter
            // must cost more to speed up, yet need not start faster.
            for (const char* id : {"Speed", "Earnings", "MaxBalance"}) {
                EXPECT_GT(Table(tables, id).GetLockDetails(1).unlockCoins,
                          Table(before, id).GetLockDetails(1).unlockCoins)
                    << c << id;
            }
        }
    }
}

// Broken copies of the shipped file: each must fail with one line naming the file and field.
class BrokenDataTest : public testing::Test {
  protected:
    void SetUp() override {
        std::ifstream in(GAME_DATA);
        shipped = nlohmann::json::parse(in);
    }

    // Applies the edit to a fresh copy, so cases do not affect each other, and returns the
    // loader's message. Just DataError is caught; another kind of exception leaves the function
    // and fails the test.
    std::string FailureOf(const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json data = shipped;
        edit(data);
        {
            // The inner block closes the stream, which flushes it, before the loader opens the
            // same path.
            std::ofstream out(path);
            out << data.dump(2);
        }
        try {
            ReadAll(DataFile::Load(path));
        } catch (const DataError& error) {
            return error.what();
        }
        return "(no error)";
    }

    void TearDown() override { std::filesystem::remove(path); }

    nlohmann::json shipped;
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / "broken_game.json";
};

TEST_F(BrokenDataTest, EachFaultIsNamedWithItsField) {
    using Json = nlohmann::json;
    using Pointer = Json::json_pointer;
    // The non-const operator[] adds a null where a key does not exist, so a mistyped pointer
    // changes the copy instead of failing at once.
    const auto at = [](Json& data, const char* pointer) -> Json& { return data[Pointer(pointer)]; };
    const struct {
        std::function<void(Json&)> edit;
        std::string message;
    } cases[] = {
        {[&](Json& d) { at(d, "/cutters/2/properties/0/valueAndLockDetailses/3").erase("value"); },
         "cutters[2].properties[0].valueAndLockDetailses[3].value is missing"},
        {[&](Json& d) { at(d, "/cutters/2/properties/0/valueAndLockDetailses/3/value") = "fast"; },
         "cutters[2].properties[0].valueAndLockDetailses[3].value must be a number"},
        {[&](Json& d) { at(d, "/globalProperties/1/_integerValue") = 1; },
         "globalProperties[1]._integerValue must be true or false"},
        {[&](Json& d) { at(d, "/globalProperties/2").erase("_maxValue"); },
         "globalProperties[2]._maxValue is missing"},
        {[&](Json& d) { at(d, "/cutters/4/properties/1/name") = 5; },
         "cutters[4].properties[1].name must be a string"},
        {[&](Json& d) {
             at(d, "/cutters/0/properties/1/valueAndLockDetailses/5").erase("lockDetails");
         },
         "cutters[0].properties[1].valueAndLockDetailses[5].lockDetails is missing"},
        {[&](Json& d) {
             at(d, "/cutters/0/properties/1/valueAndLockDetailses/5/lockDetails/unlockCoins") = 1.5;
         },
         "cutters[0].properties[1].valueAndLockDetailses[5].lockDetails.unlockCoins must be an "
         "integer"},
        {[&](Json& d) {
             at(d, "/cutters/0/properties/1/valueAndLockDetailses/5/lockDetails/unlockCoins") = -5;
         },
         "cutters[0].properties[1].valueAndLockDetailses[5].lockDetails.unlockCoins must not be "
         "negative"},
        {[&](Json& d) {
             Json& levels = at(d, "/cutters/0/properties/1/valueAndLockDetailses");
             // The list copies the first level before the assignment replaces the array, leaving
             // one level where two are needed.
             levels = Json::array({levels[0]});
         },
         "cutters[0].properties[1].valueAndLockDetailses must have at least 2 levels, has 1"},
        {[&](Json& d) { at(d, "/cutters/1/properties/2/id") = "Sped"; },
         R"(cutters[1].properties[2].id "Sped" is not one of Speed, Earnings, MaxBalance)"},
        {[&](Json& d) { at(d, "/cutters/1/properties/2/id") = "Sp\need"; },
         R"(cutters[1].properties[2].id "Sp\u000aeed" is not one of Speed, Earnings, MaxBalance)"},
        {[&](Json& d) { at(d, "/globalProperties/0/id") = "Speed"; },
         R"(globalProperties[0].id "Speed" is not one of SpeedMultiplexer, EarningsMultiplexer, )"
         R"(FruitSpawnRate)"},
        {[&](Json& d) { at(d, "/cutters/0/properties/2/id") = "Speed"; },
         R"(cutters[0].properties[2].id "Speed" is already used by cutters[0].properties[0])"},
        {[&](Json& d) { at(d, "/cutters/0/properties").erase(2); },
         R"(cutters[0].properties has no table with id "MaxBalance")"},
        {[&](Json& d) { at(d, "/cutters/3/_index") = 1; },
         "cutters[3]._index 1 is already used by cutters[1]"},
        {[&](Json& d) { at(d, "/cutters/3").erase("_index"); }, "cutters[3]._index is missing"},
        {[&](Json& d) { at(d, "/cutters") = Json::object(); }, "cutters must be an array"},
        {[&](Json& d) { d.erase("globalProperties"); }, "globalProperties is missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureOf(c.edit), path.string() + ": " + c.message);
    }
    // The control case: an unedited copy survives being parsed, dumped and loaded, so the failures
    // above come from the edits and not from rewriting the file.
    EXPECT_EQ(FailureOf([](Json&) {}), "(no error)");
}

}  // namespace
}  // namespace slicefall
