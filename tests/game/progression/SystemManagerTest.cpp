/*
 * Runs SystemManager against small upgrade tables and checks what it installs, stores, announces
 * and pays. The fixture creates the manager from a template, so its tables and spawn target are in
 * place when it is created, and a recorder stands in for the fruit spawner. Tests then reach the
 * manager through its static functions, which take the engine. Several put a level or a damaged
 * value straight into the prefs to reach a state without playing up to it, and time-dependent
 * behaviour moves forward by stepping the engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/scene/Engine.h"
#include "game/progression/PrefManager.h"
#include "game/progression/PropertiesData.h"
#include "game/progression/SpawnRateTarget.h"
#include "game/progression/SystemManager.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

// Prices rise by firstPrice per level, starting at firstPrice: three values with 100 give 100, 200
// and 300. The upgrade from level 0 to level 1 therefore costs 200, the price of the level being
// bought.
PropertyAndUpgrade Table(const std::string& id, std::vector<float> values, int firstPrice,
                         float maxValue) {
    std::vector<PropertyAndUpgrade::ValueAndLockDetails> levels;
    int price = firstPrice;
    for (const float value : values) {
        levels.push_back({value, LockDetails{false, true, price}});
        price += firstPrice;
    }
    return PropertyAndUpgrade(id, id + " title", std::move(levels), maxValue, false);
}

// Keeps the rates in the order they arrive, so a test can check both the values and that no extra
// call was made.
class SpawnRateRecorder : public Behaviour, public SpawnRateTarget {
  public:
    void SetTargetSpawnRate(float rate) override { rates.push_back(rate); }
    std::vector<float> rates;
};

class SystemManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }

    // Builds the manager as a scene would: tables and spawn manager set before creation.
    void Start() {
        // Has to exist before Instantiate runs the template, because the lambda reads this member
        // at that moment and would otherwise pass on null.
        spawner = &engine.CreateObject("Spawner").AddBehaviour<SpawnRateRecorder>();
        const Template system{"SystemManager", [this](SceneObject& root) {
                                  auto& built = root.AddBehaviour<SystemManager>();
                                  built.SetPropertiesAndUpgrades(
                                      {Table("SpeedMultiplexer", {1.0f, 1.5f, 2.0f}, 100, 3.0f),
                                       Table("EarningsMultiplexer", {1.0f, 1.2f}, 200, 5.0f),
                                       Table("FruitSpawnRate", {1.0f, 1.25f}, 300, 6.0f)});
                                  built.SetFruitSpawnManager(spawner);
                              }};
        manager = &engine.Instantiate<SystemManager>(system, nullptr, {});
    }

    Engine engine;
    SpawnRateRecorder* spawner = nullptr;
    SystemManager* manager = nullptr;
};

// Creation alone gives the level-zero records and sends the spawner its first rate, 1.0, but
// leaves the save without the key. The later tests count on that one recorded rate.
TEST_F(SystemManagerTest, AFreshSaveStartsAtLevelZeroWithoutWriting) {
    EXPECT_EQ(SystemManager::Properties(engine), manager->GetInitialProperties());
    EXPECT_EQ(SystemManager::Properties(engine).size(), 3u);
    EXPECT_FALSE(PrefManager::HasKey(engine, "SystemProperties"));
    EXPECT_EQ(spawner->rates, (std::vector<float>{1.0f}));
}

TEST_F(SystemManagerTest, AnUpgradeInstallsStoresAndAnnounces) {
    std::vector<std::string> announced;
    SystemManager::PropertyUpgraded(engine).Subscribe(
        [&](const ISystemProperty& p) { announced.push_back(p.Id()); });
    LockDetails terms;
    // Asking for an offer changes nothing yet; it describes the next level and fills terms with
    // its price. UpdateProperty is what installs it.
    const SimpleSystemProperty offer =
        SystemManager::GetUpgradeProperty(engine, "SpeedMultiplexer", terms);
    EXPECT_EQ(offer.index, 1);
    EXPECT_FLOAT_EQ(offer.value, 1.5f);
    EXPECT_EQ(terms.unlockCoins, 200);
    SystemManager::UpdateProperty(engine, offer);
    EXPECT_FLOAT_EQ(SystemManager::SpeedMultiplexer(engine), 1.5f);
    EXPECT_EQ(announced, (std::vector<std::string>{"SpeedMultiplexer"}));
    // Still the one rate from creation: a speed upgrade must not reach the spawner.
    EXPECT_EQ(spawner->rates.size(), 1u);
    // Parses the stored text again instead of comparing strings, so the check is about the records
    // and not about JSON formatting.
    const auto stored =
        PropertiesData::FromJson(PrefManager::GetString(engine, "SystemProperties"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->properties, SystemManager::Properties(engine));

    SystemManager::UpdateProperty(engine,
                                  SystemManager::GetUpgradeProperty(engine, "FruitSpawnRate"));
    EXPECT_EQ(spawner->rates, (std::vector<float>{1.0f, 1.25f}));
}

// Once the table runs out, the level number goes on rising and the price with it, while the value
// stays at that of the last entry.
TEST_F(SystemManagerTest, PastTheTableTheValueStaysAndCoinPricesGrowLinearly) {
    struct Row {
        int level;
        int index;
        int price;
    };
    // A fully authored table whose level 99 is worth 3 and costs 1000 coins.
    std::vector<PropertyAndUpgrade::ValueAndLockDetails> levels;
    // The values climb evenly from 1 at i = 0 to 1 + 2 x 99 / 99 = 3 at i = 99, so the last entry
    // meets the table's maximum value.
    for (int i = 0; i < 100; ++i) {
        levels.push_back({1.0f + 2.0f * static_cast<float>(i) / 99.0f, {false, true, 1000}});
    }
    // Replaces the speed table alone and hands the other two back unchanged, since the setter
    // takes the whole list.
    auto tables = manager->PropertiesAndUpgrades();
    tables[0] = PropertyAndUpgrade("SpeedMultiplexer", "Speed", levels, 3.0f, false);
    manager->SetPropertiesAndUpgrades(tables);
    // The first row still buys an entry of the table, index 99. Beyond it the price is 1000 x
    // (index - 98): index 100 costs 2000 and 5001 costs 4,903,000. Index 3,000,001 would cost
    // 2,999,903,000, which doesn't fit an int and stops at the largest one.
    for (const Row row : {Row{98, 99, 1000}, Row{99, 100, 2000}, Row{100, 101, 3000},
                          Row{5000, 5001, 4903000}, Row{3000000, 3000001, 2147483647}}) {
        auto records = SystemManager::Properties(engine);
        // Jumps to the level by its index and leaves the record's value as it was, so the offered
        // 3.0 has to come from the table.
        records[0].index = row.level;
        SystemManager::SetProperties(engine, records);
        LockDetails terms;
        const SimpleSystemProperty offer =
            SystemManager::GetUpgradeProperty(engine, "SpeedMultiplexer", terms);
        EXPECT_EQ(offer.index, row.index) << row.level;
        EXPECT_FLOAT_EQ(offer.value, 3.0f) << row.level;
        EXPECT_EQ(terms.unlockCoins, row.price) << row.level;
    }
}

// Two ways to fail: an id the manager doesn't know, and a known id whose table is gone. Both throw
// std::invalid_argument; the first names the id it was given.
TEST_F(SystemManagerTest, UnknownIdsAreProgrammingErrors) {
    try {
        SystemManager::GetUpgradeProperty(engine, "Speed");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Speed");
    }
    auto tables = manager->PropertiesAndUpgrades();
    // Drops the last table, which is the one for FruitSpawnRate.
    tables.pop_back();
    manager->SetPropertiesAndUpgrades(tables);
    try {
        SystemManager::GetUpgradeProperty(engine, "FruitSpawnRate");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "");
    }
}

// Doesn't use the fixture, because the stored text must be in the prefs before the manager is
// created and each row needs an engine of its own.
TEST(SystemManagerStoredText, StoredOrderIsKeptAndDamageFallsBackToLevelZero) {
    struct Row {
        const char* stored;
        std::vector<std::string> ids;
        bool warned;
    };
    // A complete save keeps its own order. Unreadable text gives the order of the tables. An
    // incomplete save keeps the record it has in front and adds the missing ones behind it in
    // table order, so FruitSpawnRate is followed by speed and earnings. The last two cases warn.
    const Row rows[] = {
        {R"({"properties":[{"id":"FruitSpawnRate","name":"F","index":1,"value":1.25},)"
         R"({"id":"EarningsMultiplexer","name":"E","index":0,"value":1},)"
         R"({"id":"SpeedMultiplexer","name":"S","index":0,"value":1}]})",
         {"FruitSpawnRate", "EarningsMultiplexer", "SpeedMultiplexer"},
         false},
        {"not json", {"SpeedMultiplexer", "EarningsMultiplexer", "FruitSpawnRate"}, true},
        {R"({"properties":[{"id":"FruitSpawnRate","name":"F","index":1,"value":1.25}]})",
         {"FruitSpawnRate", "SpeedMultiplexer", "EarningsMultiplexer"},
         true},
    };
    for (const Row& row : rows) {
        Engine engine;
        PrefManager::SetString(engine, "SystemProperties", row.stored);
        SceneObject& object = engine.CreateObject("S");
        // No spawn manager is set here, so loading has to work without one.
        const Template system{"SystemManager", [](SceneObject& root) {
                                  root.AddBehaviour<SystemManager>().SetPropertiesAndUpgrades(
                                      {Table("SpeedMultiplexer", {1.0f, 1.5f}, 100, 3.0f),
                                       Table("EarningsMultiplexer", {1.0f, 1.2f}, 200, 5.0f),
                                       Table("FruitSpawnRate", {1.0f, 1.25f}, 300, 6.0f)});
                              }};
        engine.Instantiate(system, &object.GetTransform(), {});
        std::vector<std::string> ids;
        for (const auto& record : SystemManager::Properties(engine)) {
            ids.push_back(record.id);
        }
        EXPECT_EQ(ids, row.ids) << row.stored;
        EXPECT_EQ(engine.GetLog().Count("SystemProperties"), row.warned ? 1u : 0u) << row.stored;
        // Loading repairs the records in memory but leaves the stored text as it was, even when
        // damaged.
        EXPECT_EQ(PrefManager::GetString(engine, "SystemProperties"), row.stored);
    }
}

// Progress grows by the frame time divided by the level's duration and the level completes at 1.
// The durations seen are 30 s at first and after one level, then 60 s and 120 s.
TEST_F(SystemManagerTest, TheLevelClockRunsInGameTime) {
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(SystemManager::CurrentLevelTime(engine), 30.0f);
    EXPECT_FLOAT_EQ(SystemManager::LevelProgress(engine), kFrame / 30.0f);

    std::vector<int> completed;
    float timeSeenBySubscriber = 0.0f;
    SystemManager::LevelCompleted(engine).Subscribe([&](int level) {
        completed.push_back(level);
        // Read inside the callback on purpose: subscribers run before the next duration is set, so
        // they still see that of the level just finished.
        timeSeenBySubscriber = SystemManager::CurrentLevelTime(engine);
    });
    // Just short of 1, so the call must be ignored.
    SystemManager::SetLevelProgress(engine, 0.99f);
    SystemManager::CompleteLevel(engine);
    EXPECT_EQ(SystemManager::CompletedLevel(engine), 0);

    SystemManager::SetLevelProgress(engine, 1.0f);
    SystemManager::CompleteLevel(engine);
    EXPECT_EQ(completed, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(SystemManager::LevelProgress(engine), 0.0f);
    EXPECT_FLOAT_EQ(SystemManager::CurrentLevelTime(engine), 30.0f);

    SystemManager::SetLevelProgress(engine, 1.0f);
    SystemManager::CompleteLevel(engine);  // to 2: 60 s
    SystemManager::SetLevelProgress(engine, 1.0f);
    SystemManager::CompleteLevel(engine);  // to 3: 120 s, subscribers still see 60
    EXPECT_FLOAT_EQ(timeSeenBySubscriber, 60.0f);
    EXPECT_FLOAT_EQ(SystemManager::CurrentLevelTime(engine), 120.0f);

    SystemManager::SetCompletedLevel(engine, 2);  // never goes down
    EXPECT_EQ(SystemManager::CompletedLevel(engine), 3);
    // One announcement for each of the three completions; the refused step back to 2 added none.
    EXPECT_EQ(completed.size(), 3u);

    // Skips ahead so that the next completion makes 20. The duration there is checked as a range,
    // not as an exact number.
    SystemManager::SetCompletedLevel(engine, 19);
    SystemManager::SetLevelProgress(engine, 1.0f);
    SystemManager::CompleteLevel(engine);
    EXPECT_GE(SystemManager::CurrentLevelTime(engine), 510.0f);
    EXPECT_LE(SystemManager::CurrentLevelTime(engine), 550.0f);
}

TEST_F(SystemManagerTest, ALostLevelDurationDoesNotRuinTheProgress) {
    PrefManager::SetInt(engine, "CompletedLevel", 3);
    PrefManager::SetFloat(engine, "LevelProgress", 0.5f);
    PrefManager::SetFloat(engine, "CurrentLevelTime", 0.0f);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(SystemManager::CurrentLevelTime(engine), 120.0f);
    EXPECT_FLOAT_EQ(SystemManager::LevelProgress(engine), 0.5f + kFrame / 120.0f);
}

// A boost doubles the property's own value, here 1.5 to a time scale of 3, and the scale returns
// to 1.5 at the end. The boost's clock runs in scaled time, so a faster game also uses it up
// sooner.
TEST_F(SystemManagerTest, BoostsDoubleTheirMultiplierForTheirTimeInGameSeconds) {
    auto records = SystemManager::Properties(engine);
    records[0].value = 1.5f;
    SystemManager::SetProperties(engine, records);
    SystemManager::ActivateSpeedMultiplexer(engine);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 3.0f);
    // 40 s of game time at scale 3 take 800 frames of 1/60 s, counted from the second frame.
    for (int i = 0; i < 800; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_FALSE(SystemManager::SpeedMultiplexerOfferActive(engine));
    EXPECT_FLOAT_EQ(SystemManager::TimeLeftToSpeedMultiplexerEnd(engine), 0.0f);
    EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 1.5f);

    SystemManager::ActivateEarningsMultiplexer(engine);
    SystemManager::SetTimeLeftToEarningMultiplexerEnd(engine, 30.0f);
    EXPECT_FLOAT_EQ(SystemManager::CurrentTotalEarningsMultiplexer(engine), 2.0f);
    // Activating again with 30 s left sets the time back to 120 s; it doesn't add up to 150.
    SystemManager::ActivateEarningsMultiplexer(engine);
    EXPECT_FLOAT_EQ(SystemManager::TimeLeftToEarningMultiplexerEnd(engine), 120.0f);
}

// Rows sit at the edges of the bands of the level reward. It grows by 500 per level up to 4
// completed, by 1000 from 5 to 7, by 3000 from 8 to 11, by 5000 from 12 to 14 and by 7000 from 15,
// with a jump between bands.
TEST_F(SystemManagerTest, RewardCurves) {
    struct Row {
        int completed;
        int levelReward;
        int tileAmount;
    };
    for (const Row row :
         {Row{0, 500, 3000}, Row{4, 2500, 15000}, Row{5, 3500, 21000}, Row{7, 5500, 33000},
          Row{8, 14500, 47000}, Row{11, 23500, 71000}, Row{12, 42500, 95000},
          Row{14, 52500, 115000}, Row{15, 79500, 147000}, Row{20, 114500, 207000}}) {
        PrefManager::SetInt(engine, "CompletedLevel", row.completed);
        EXPECT_EQ(SystemManager::GetRewardForLevel(engine, row.completed + 1), row.levelReward);
        // Asking for a level far ahead pays no more than the next one, so the completed level
        // decides the amount.
        EXPECT_EQ(SystemManager::GetRewardForLevel(engine, 99), row.levelReward);
        EXPECT_EQ(SystemManager::GetRewardAmount(engine), row.tileAmount);
        EXPECT_EQ(SystemManager::GetRewardTimeInterval(engine), row.completed == 0 ? 70 : 40);
    }

    // Lines up with the ten rewards of each row below. The amount stops growing at 1800 s, so an
    // hour pays the same, and a negative time pays like zero.
    const float seconds[] = {0, 60, 300, 599, 600, 900, 1200, 1800, 3600, -5};
    const struct {
        int completed;
        int rewards[10];
    } offline[] = {
        {0, {100, 200, 400, 600, 900, 1000, 1100, 1300, 1300, 100}},
        {1, {100, 200, 700, 1400, 1800, 2100, 2300, 2800, 2800, 100}},
        {4, {100, 600, 2400, 4700, 6300, 7100, 7900, 9400, 9400, 100}},
        {9, {100, 1400, 6500, 12900, 17200, 19300, 21500, 25800, 25800, 100}},
    };
    for (const auto& row : offline) {
        PrefManager::SetInt(engine, "CompletedLevel", row.completed);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(SystemManager::GetOfflineRewards(engine, seconds[i]), row.rewards[i])
                << "level " << row.completed << ", " << seconds[i] << " s";
        }
    }
    EXPECT_TRUE(engine.GetLog().Contains("Seconds = 599"));
}

TEST_F(SystemManagerTest, RewardCurvesFarPastTheTablesStopAtTheLargestAmount) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    // In the last band the level reward is 7000n - 25,500 and the tile amount 12,000n - 33,000.
    // For n = 178,959 the tile gives 2,147,475,000, and one level more would give 2,147,487,000,
    // past the int limit of 2,147,483,647.
    const struct {
        int completed;
        int levelReward;
        int tileAmount;
    } rows[] = {
        // The last level whose reward still fits, then the first past it, for both curves.
        {178'959, 1'252'687'500, 2'147'475'000},
        {178'960, 1'252'694'500, kMax},
        {306'787, 2'147'483'500, kMax},
        {306'788, kMax, kMax},
        {kMax, kMax, kMax},
    };
    for (const auto& row : rows) {
        PrefManager::SetInt(engine, "CompletedLevel", row.completed);
        // The min keeps the + 1 from overflowing in the row where the completed level is itself
        // the largest int.
        EXPECT_EQ(SystemManager::GetRewardForLevel(engine, std::min(row.completed, kMax - 1) + 1),
                  row.levelReward)
            << row.completed;
        EXPECT_EQ(SystemManager::GetRewardAmount(engine), row.tileAmount) << row.completed;
    }
}

}  // namespace
}  // namespace slicefall
