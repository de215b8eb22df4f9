/*
 * Checks how the game's saved values, its money and its one-per-engine objects behave. The save
 * tests write through PrefManager, SetMoney or AddMoney, then read the engine's raw prefs or the
 * announced amounts, so they cover both the public result and the stored form. The key table test
 * fixes names, order, kinds and defaults, because a changed entry would no longer match saves
 * already on disk. The remaining tests create objects in one or two engines, stepping a frame
 * before they look at the effect of a removal, to show who is registered as the instance and in
 * which engine.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "engine/scene/Engine.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SaturatingMoney.h"
#include "game/progression/SceneInstance.h"
#include "game/progression/Singleton.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

// GoogleTest builds a new fixture for each test, so stored keys, subscribers and registered
// instances from one test don't reach the next.
class SaveBasics : public ::testing::Test {
  protected:
    Engine engine;
};

// Subscribes before touching the money, so a stray announcement would show up. Five amounts pass
// by but two are announced: 1000 equals the starting amount and the second 250 equals the current
// one. The -40 shows that SetMoney accepts a negative balance instead of stopping at zero.
TEST_F(SaveBasics, MoneyStartsAt1000AndAnnouncesOnlyRealChanges) {
    std::vector<int> announced;
    ResourceManager::MoneyChanged(engine).Subscribe(
        [&](int amount) { announced.push_back(amount); });
    EXPECT_EQ(ResourceManager::Money(engine), 1000);
    ResourceManager::SetMoney(engine, 1000);
    // Setting the default amount must not create the key either, so an untouched save stays
    // untouched.
    EXPECT_FALSE(PrefManager::HasKey(engine, "Money"));
    ResourceManager::SetMoney(engine, 250);
    ResourceManager::SetMoney(engine, 250);
    ResourceManager::SetMoney(engine, -40);
    EXPECT_EQ(announced, (std::vector<int>{250, -40}));
    EXPECT_EQ(engine.GetPrefs().GetInt("Money", 0), -40);
}

TEST_F(SaveBasics, LongsAndBoolsReadBackAsEncoded) {
    struct Row {
        const char* stored;  // nullptr: key absent
        std::int64_t fallback;
        std::int64_t expected;
    };
    // The fallback covers an absent key alone. Text that is present but isn't a whole number gives
    // 0, not 77, and so does a number too large for 64 bits. Surrounding spaces and a leading plus
    // are accepted, and the smallest 64-bit value still reads exactly.
    const Row rows[] = {
        {nullptr, 77, 77},
        {"abc", 77, 0},
        {"", 77, 0},
        {" -12 ", 77, -12},
        {"+5", 77, 5},
        {"12x", 77, 0},
        {"99999999999999999999", 77, 0},
        {"-9223372036854775808", 77, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Row& row : rows) {
        // Without this the absent-key case would depend on row order, since a key left by an
        // earlier row would still be there.
        engine.GetPrefs().DeleteAll();
        if (row.stored != nullptr) {
            engine.GetPrefs().SetString("L", row.stored);
        }
        EXPECT_EQ(PrefManager::GetLong(engine, "L", row.fallback), row.expected)
            << (row.stored ? row.stored : "(absent)");
    }
    for (const std::int64_t value : {std::int64_t{0}, std::int64_t{-638400000000000000},
                                     std::numeric_limits<std::int64_t>::max()}) {
        PrefManager::SetLong(engine, "L", value);
        // The fallback of 1 differs from the three written values, so a lost write can't pass as a
        // successful one.
        EXPECT_EQ(PrefManager::GetLong(engine, "L", 1), value);
    }
    PrefManager::SetLong(engine, "L", -5);
    EXPECT_EQ(engine.GetPrefs().GetString("L", ""), "-5");

    // Nothing has been stored under this key yet, so both answers come from the fallback.
    EXPECT_TRUE(PrefManager::GetBool(engine, "B", true));
    EXPECT_FALSE(PrefManager::GetBool(engine, "B", false));
    // A stored 2 reads as false even with a true fallback: 1 is what SetBool writes for true, and
    // other nonzero numbers don't count as true.
    PrefManager::SetInt(engine, "B", 2);
    EXPECT_FALSE(PrefManager::GetBool(engine, "B", true));
    PrefManager::SetBool(engine, "B", true);
    EXPECT_EQ(PrefManager::GetInt(engine, "B", 0), 1);
    EXPECT_TRUE(PrefManager::GetBool(engine, "B", false));
}

// Compares the table entry by entry, in order. Adding, renaming or reordering a key fails here, so
// a change to the save format has to be made in both places on purpose.
TEST_F(SaveBasics, TheKeyTablePinsTheSaveFormat) {
    using Kind = PrefKey::Kind;
    const struct {
        const char* name;
        Kind kind;
        const char* defaultValue;
    } expected[] = {
        {"Money", Kind::Int, "1000"},
        {"CompletedLevel", Kind::Int, "0"},
        {"LevelProgress", Kind::Float, "0"},
        {"CurrentLevelTime", Kind::Float, "0"},
        {"SystemProperties", Kind::String, ""},
        {"ActiveCutterCount", Kind::Int, "1"},
        {"FirstTime", Kind::Bool, "true"},
        {"LastPlayedTime", Kind::Long, ""},
        {"HasBasicTutorialCompleted", Kind::Bool, "false"},
        {"HasCollectButtonTutorialCompleted", Kind::Bool, "false"},
        {"ConsentActive", Kind::Bool, "false"},
        {"BEST_SCORE", Kind::Int, "0"},
        {"TOTAL_GAME_COUNT", Kind::Int, "0"},
        {"EarningsBoostTimeLeft", Kind::Float, "0"},
        {"OfferedOfflineReward", Kind::Int, "0"},
    };
    // Must be an ASSERT: the loop below indexes both arrays with the same i and would read past
    // the shorter one if the sizes differed.
    ASSERT_EQ(std::size(PrefKeys::ALL), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PrefKey& key = PrefKeys::ALL[i];
        EXPECT_STREQ(key.name, expected[i].name);
        EXPECT_EQ(key.kind, expected[i].kind) << key.name;
        EXPECT_STREQ(key.defaultValue, expected[i].defaultValue) << key.name;
        // Derived kinds land in the store as their native encodings.
        switch (key.kind) {
            case Kind::Long:
                PrefManager::SetLong(engine, key.name, 638000000000000000);
                // Read back as a string, because longs are kept as decimal text and not as a
                // native number.
                EXPECT_EQ(engine.GetPrefs().GetString(key.name, ""), "638000000000000000");
                break;
            case Kind::Bool:
                PrefManager::SetBool(engine, key.name, false);
                // The fallback 7 is neither encoding, so a missing key can't be mistaken for a
                // stored false.
                EXPECT_EQ(engine.GetPrefs().GetInt(key.name, 7), 0) << key.name;
                PrefManager::SetBool(engine, key.name, true);
                EXPECT_EQ(engine.GetPrefs().GetInt(key.name, 7), 1) << key.name;
                break;
            default:
                break;
        }
    }
    // The per-cutter names carry the index as plain decimal without padding, in front for one kind
    // and at the end for the other.
    EXPECT_EQ(PrefKey::CutterProperties(0), "0_Properties");
    EXPECT_EQ(PrefKey::CutterProperties(12), "12_Properties");
    EXPECT_EQ(PrefKey::CutterBalance(0), "CutterBalance_0");
    EXPECT_EQ(PrefKey::CutterBalance(12), "CutterBalance_12");
}

// Besides the table, the two settings keys and the per-cutter names count as game keys. Matching
// is exact: case, a trailing space, a missing index, a letter in its place or a minus sign each
// make a name foreign.
TEST_F(SaveBasics, TheGamesKeysAreKnownAndNoOthers) {
    for (const PrefKey& key : PrefKeys::ALL) {
        EXPECT_TRUE(PrefKeys::IsGameKey(key.name)) << key.name;
    }
    for (const std::string key : {"Settings.SoundOn", "Settings.MusicOn", "0_Properties",
                                  "12_Properties", "CutterBalance_0", "CutterBalance_12"}) {
        EXPECT_TRUE(PrefKeys::IsGameKey(key)) << key;
    }
    for (const std::string key : {"", "Junk", "money", "Money ", "_Properties", "x_Properties",
                                  "-1_Properties", "0_properties", "CutterBalance_",
                                  "CutterBalance_x", "CutterBalance_1 ", "Settings.Other"}) {
        EXPECT_FALSE(PrefKeys::IsGameKey(key)) << key;
    }
}

// One set takes the table and both per-cutter families together, so a clash between families is
// caught as well as one inside a family. Two values sharing a name would overwrite each other in
// the save.
TEST_F(SaveBasics, NoTwoKeysOfTheSaveShareAName) {
    std::set<std::string> names;
    for (const PrefKey& key : PrefKeys::ALL) {
        EXPECT_TRUE(names.insert(key.name).second) << key.name;
    }
    for (std::int32_t index = 0; index < 100; ++index) {
        EXPECT_TRUE(names.insert(PrefKey::CutterProperties(index)).second) << index;
        EXPECT_TRUE(names.insert(PrefKey::CutterBalance(index)).second) << index;
    }
}

// The rows sit on both sides of the limits. 2,147,000,000 + 483,647 is exactly the largest value
// and one more is clamped to it. 715,827,882 x 3 is 2,147,483,646 and fits, while 715,827,883 x 3
// would be 2,147,483,649 and stops at the maximum.
TEST(SaturatingMoney, SumsAndMultiplesStopAtTheEndsOfTheRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t amount;
        std::int32_t more;
        std::int32_t sum;
    } sums[] = {{1000, 250, 1250},
                {2'147'000'000, 483'647, kMax},
                {2'147'000'000, 483'648, kMax},
                {kMax, 1, kMax},
                {kMax, kMax, kMax},
                {kMax, -1, kMax - 1},
                {-40, 30, -10},
                {kMin, -1, kMin},
                {kMin, kMax, -1}};
    for (const auto& c : sums) {
        EXPECT_EQ(SaturatingMoney::Add(c.amount, c.more), c.sum) << c.amount << " + " << c.more;
    }
    const struct {
        std::int32_t amount;
        std::int32_t factor;
        std::int32_t product;
    } multiples[] = {{500, 3, 1500},  {715'827'882, 3, 2'147'483'646}, {715'827'883, 3, kMax},
                     {kMax, 3, kMax}, {-715'827'883, 3, kMin},         {0, 3, 0}};
    for (const auto& c : multiples) {
        EXPECT_EQ(SaturatingMoney::Times(c.amount, c.factor), c.product)
            << c.amount << " x " << c.factor;
    }
}

// 2,147,000,000 + 810 fits and is announced as it is; adding 2,000,000 more would pass the limit,
// so the maximum is announced instead. Wrapping would have turned a gain into a huge debt.
TEST_F(SaveBasics, AGainNearTheLimitFillsTheMoneyUpWithoutWrapping) {
    std::vector<int> announced;
    ResourceManager::MoneyChanged(engine).Subscribe(
        [&](int amount) { announced.push_back(amount); });
    ResourceManager::SetMoney(engine, 2'147'000'000);
    ResourceManager::AddMoney(engine, 810);
    ResourceManager::AddMoney(engine, 2'000'000);
    ResourceManager::AddMoney(engine, 1);  // full already: nothing changes, nothing is announced
    EXPECT_EQ(ResourceManager::Money(engine), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(announced, (std::vector<int>{2'147'000'000, 2'147'000'810,
                                           std::numeric_limits<std::int32_t>::max()}));
}

// Counts how often OnInit runs. The counter lives in the engine and not in a static, so two
// engines don't add to the same number.
class Counted : public Singleton<Counted> {
  public:
    static int& Inits(Engine& engine) { return engine.Shared<int>(); }

  protected:
    void OnInit() override { ++Inits(GetEngine()); }
};

// Becoming the instance detaches the object from its parent and keeps it over scene changes. A
// later duplicate is gone after a step without its OnInit having run, so the count stays 1. Once
// the kept one is destroyed the place is free, and a new object takes it and runs OnInit again.
TEST_F(SaveBasics, TheFirstSingletonStaysAndDuplicatesRemoveThemselves) {
    SceneObject& first = engine.CreateObject("First");
    first.GetTransform().SetParent(&engine.CreateObject("Holder").GetTransform());
    Counted& kept = first.AddBehaviour<Counted>();
    EXPECT_EQ(Counted::Instance(engine), &kept);
    EXPECT_TRUE(first.SurvivesSceneChange());
    EXPECT_EQ(first.GetTransform().Parent(), nullptr);

    // A Ref turns false once its object is gone; a plain pointer would dangle and couldn't be
    // tested.
    Ref<SceneObject> duplicate = &engine.CreateObject("Second");
    duplicate->AddBehaviour<Counted>();
    engine.Step(kFrame);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(Counted::Instance(engine), &kept);
    EXPECT_EQ(Counted::Inits(engine), 1);

    engine.Destroy(first);
    engine.Step(kFrame);
    EXPECT_EQ(Counted::Instance(engine), nullptr);
    Counted& next = engine.CreateObject("Third").AddBehaviour<Counted>();
    EXPECT_EQ(Counted::Instance(engine), &next);
    EXPECT_EQ(Counted::Inits(engine), 2);
}

// The first engine is gone before the second is built, so an instance or subscriber that outlived
// it, for example in a static, would be seen here.
TEST(SaveBasicsAcrossEngines, EachEngineStartsWithoutInstanceOrMoneyListeners) {
    {
        Engine engine;
        engine.CreateObject("R").AddBehaviour<ResourceManager>();
        ResourceManager::MoneyChanged(engine).Subscribe([](int) {});
        EXPECT_NE(ResourceManager::Instance(engine), nullptr);
    }
    Engine engine;
    EXPECT_EQ(ResourceManager::Instance(engine), nullptr);
    EXPECT_FALSE(ResourceManager::MoneyChanged(engine).HasSubscribers());
}

// Unlike Singleton, a scene instance gives way to a newer one. It clears its registration on
// destruction, and that must leave a newer object's registration alone.
class Roster : public SceneInstance<Roster> {
  protected:
    void OnDestroy() override { ClearInstance(); }
};

// A test may build a second game while the first lives; what the first one's objects register
// must stay the first one's.
TEST(SaveBasicsAcrossEngines, AServiceBelongsToTheEngineOfItsObject) {
    Engine first;
    Counted* single = nullptr;
    Roster* roster = nullptr;
    {
        // Built before the objects of the first engine, so a lookup that went by the latest engine
        // would register them in the wrong one.
        Engine second;
        single = &first.CreateObject("Single").AddBehaviour<Counted>();
        roster = &first.CreateObject("Roster").AddBehaviour<Roster>();
        // The newer engine has neither; the first keeps its own.
        EXPECT_EQ(Counted::Instance(second), nullptr);
        EXPECT_EQ(Roster::Instance(second), nullptr);
        EXPECT_EQ(Counted::Instance(first), single);
        Counted& own = second.CreateObject("Single").AddBehaviour<Counted>();
        second.Step(kFrame);
        EXPECT_EQ(Counted::Instance(second), &own);
        EXPECT_EQ(Counted::Instance(first), single);
        EXPECT_EQ(Roster::Instance(first), roster);
    }
    // The second engine and its own Counted are destroyed by now, and that must not clear what the
    // first engine holds.
    EXPECT_EQ(Counted::Instance(first), single);
    EXPECT_EQ(Roster::Instance(first), roster);

    // The last one created is the scene's; the older one going takes nothing with it.
    Roster& newer = first.CreateObject("Newer").AddBehaviour<Roster>();
    EXPECT_EQ(Roster::Instance(first), &newer);
    first.Destroy(roster->Object());
    first.Step(kFrame);
    EXPECT_EQ(Roster::Instance(first), &newer);
    first.Destroy(newer.Object());
    first.Step(kFrame);
    EXPECT_EQ(Roster::Instance(first), nullptr);
}

}  // namespace
}  // namespace slicefall
