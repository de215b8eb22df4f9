/*
 * Checks the upgrade tables of a cutter and the property records that come from them, without
 * fruit or motion. An upgrade or SetProperties changes the records, which are stored as JSON under
 * a key made from the cutter's index, and a new cutter with that index reads them back. The table
 * checks only write to the engine's log, so the tests compare log lines. Each test has a fresh
 * engine of its own.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/progression/PrefManager.h"
#include "game/progression/PropertiesData.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

using Level = PropertyAndUpgrade::ValueAndLockDetails;

// The display name differs from the id so that a mix-up shows: the upgrade event is checked by id,
// the log lines by name.
PropertyAndUpgrade Table(const std::string& id, std::vector<Level> levels) {
    return PropertyAndUpgrade(id, id + " Name", std::move(levels), 1000.0f, false);
}

// In the lock details the first flag stands for a video and the second for coins.
Level Coins(float value, int price) {
    return {value, {false, true, price}};
}
Level Video(float value) {
    return {value, {true, false, 0}};
}

// The third levels differ on purpose: video only, both locks, and no lock. The last two also lower
// the value, from 15 to 12.9 and from 99.99 to 40, which the increment check has to report.
std::vector<PropertyAndUpgrade> Tables() {
    return {Table("Speed", {Coins(2, 0), Coins(3, 100), Video(4)}),
            Table("Earnings", {Coins(10, 0), Coins(15, 250), {12.9f, {true, true, 300}}}),
            Table("MaxBalance", {Coins(50, 0), Coins(99.99f, 100), {40, {false, false, 90}}})};
}

class CutterProperties : public ::testing::Test {
  protected:
    Cutter& MakeCutter(int index) {
        const Template source{"Cutter", [index](SceneObject& root) {
                                  Cutter& cutter = root.AddBehaviour<Cutter>();
                                  cutter.SetIndex(index);
                                  cutter.SetPropertiesAndUpgrades(Tables());
                              }};
        return engine.Instantiate<Cutter>(source, nullptr, {});
    }
    Engine engine;
};

TEST_F(CutterProperties, EachCutterKeepsItsOwnKey) {
    Cutter& first = MakeCutter(0);
    Cutter& second = MakeCutter(1);
    std::vector<std::string> announced;
    second.PropertyUpgraded().Subscribe([&](Cutter& cutter, const ISystemProperty& property) {
        announced.push_back(std::to_string(cutter.Index()) + " " + property.Id());
    });
    // Moves Earnings from the first level to the second, 10 to 15. Only this cutter's key appears,
    // since creating a cutter stores nothing by itself.
    second.UpdateProperty(second.GetUpgradeProperty("Earnings"));
    EXPECT_EQ(second.Earnings(), 15);
    EXPECT_EQ(first.Earnings(), 10);
    EXPECT_TRUE(PrefManager::HasKey(engine, "1_Properties"));
    EXPECT_FALSE(PrefManager::HasKey(engine, "0_Properties"));
    EXPECT_EQ(announced, (std::vector<std::string>{"1 Earnings"}));

    // A cutter made later with the same index reads what the first one stored.
    engine.Destroy(second.Object());
    // Destroy is carried out by the frame step, so the old cutter is gone before its successor is
    // made.
    engine.Step(kFrame);
    EXPECT_EQ(MakeCutter(1).Earnings(), 15);
}

TEST_F(CutterProperties, ReadersTruncateAndAddTheTapBoost) {
    Cutter& cutter = MakeCutter(3);
    // 12.9 must read as 12 and 99.99 as 99; rounding would give 13 and 100.
    cutter.SetProperties(
        {{"Speed", "S", 1, 3.0f}, {"Earnings", "E", 2, 12.9f}, {"MaxBalance", "M", 1, 99.99f}});
    EXPECT_EQ(cutter.Earnings(), 12);
    EXPECT_EQ(cutter.MaxBalance(), 99);
    cutter.SetExtraSpeed(8.0f);
    EXPECT_FLOAT_EQ(cutter.Speed(), 11.0f);
    cutter.SetExtraSpeed(0.0f);
    EXPECT_FLOAT_EQ(cutter.Speed(), 3.0f);
    // Nothing here asks for a save: SetProperties has written the records itself.
    const auto stored = PropertiesData::FromJson(PrefManager::GetString(engine, "3_Properties"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->properties, cutter.Properties());
}

TEST_F(CutterProperties, TableChecksLogInTheirOwnWords) {
    Cutter& cutter = MakeCutter(0);
    auto tables = Tables();
    // Level 2 falls below level 1 in both value and price. Level 3 repeats level 2 and must not be
    // reported, as equal neighbours are accepted.
    tables[0].valueAndLockDetailses = {Coins(1, 0), Coins(3, 200), Coins(2, 100), Coins(2, 100)};
    cutter.SetPropertiesAndUpgrades(tables);
    // Drops lines logged during the setup, because the comparison below covers the whole log.
    engine.GetLog().Clear();
    cutter.CheckForWatchVideo();
    cutter.CheckForBothLock();
    cutter.CheckForNoLock();
    cutter.CheckForInvalidIncrementValue();
    cutter.CheckForInvalidIncrementMoney();
    std::vector<std::string> lines;
    for (const auto& line : engine.GetLog().Lines()) {
        lines.push_back(line.text);
    }
    // The lock counts print a line even for 0, while the increment checks print only faults.
    // Earnings prices rise 0, 250, 300, so it has no money line. Its level with both locks counts
    // under Watch Video as well as under Both.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Upgrade:Speed Name Watch Video Count:0",
                         "Upgrade:Earnings Name Watch Video Count:1",
                         "Upgrade:MaxBalance Name Watch Video Count:0",
                         "Upgrade:Speed Name Both Count:0",
                         "Upgrade:Earnings Name Both Count:1",
                         "Upgrade:MaxBalance Name Both Count:0",
                         "Upgrade:Speed Name No LogsCount:0",
                         "Upgrade:Earnings Name No LogsCount:0",
                         "Upgrade:MaxBalance Name No LogsCount:1",
                         "Speed Name Has Invalid Increment Value At 2",
                         "Earnings Name Has Invalid Increment Value At 2",
                         "MaxBalance Name Has Invalid Increment Value At 2",
                         "Speed Name Has Invalid Increment Money At 2",
                         "MaxBalance Name Has Invalid Increment Money At 2",
                     }));
}

TEST_F(CutterProperties, ApplyMultiplexerScalesPricesAndMoneyValues) {
    Cutter& cutter = MakeCutter(0);
    auto tables = Tables();
    // The first level gets a price above 0 so that its scaling can be seen too.
    tables[1].valueAndLockDetailses = {Coins(10, 100), Coins(15, 250)};
    cutter.SetPropertiesAndUpgrades(tables);
    cutter.SetApplyMultiplexer(1.5f);
    cutter.ApplyMultiplexer();
    // Scaled prices land on multiples of 50: 250 x 1.5 = 375 becomes 400, and 90 x 1.5 = 135
    // becomes 150. Values become whole numbers, but not by plain truncation: 15 x 1.5 = 22.5 gives
    // 22, while 99.99 x 1.5 = 149.985 gives 150.
    const auto& scaled = cutter.PropertiesAndUpgrades();
    EXPECT_EQ(scaled[1].valueAndLockDetailses,
              (std::vector<Level>{Coins(15, 150), Coins(22, 400)}));
    EXPECT_FLOAT_EQ(scaled[0].valueAndLockDetailses[1].value, 3.0f);  // speed values stay
    EXPECT_EQ(scaled[0].valueAndLockDetailses[1].lockDetails.unlockCoins, 150);
    EXPECT_FLOAT_EQ(scaled[2].valueAndLockDetailses[1].value, 150.0f);
    EXPECT_TRUE(scaled[2].valueAndLockDetailses[2].lockDetails == (LockDetails{false, false, 150}));
    // Scaling changes the tables in memory and stores no property records.
    EXPECT_FALSE(PrefManager::HasKey(engine, "0_Properties"));

    // A factor of 0 or below leaves the tables untouched and logs one line per attempt.
    for (const float bad : {0.0f, -2.0f}) {
        const auto before = cutter.PropertiesAndUpgrades();
        cutter.SetApplyMultiplexer(bad);
        cutter.ApplyMultiplexer();
        EXPECT_EQ(cutter.PropertiesAndUpgrades(), before);
    }
    EXPECT_EQ(engine.GetLog().Count("Multiplexer Should above 0"), 2u);
}

}  // namespace
}  // namespace slicefall
