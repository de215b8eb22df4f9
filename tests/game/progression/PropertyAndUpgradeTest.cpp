/*
 * Checks how an upgrade table answers for levels beyond those it was given. A table holds authored
 * levels, each with a value and unlock terms, plus a maximum value and a flag for whole numbers.
 * GetPropertyAt and GetLockDetails return authored levels unchanged and extrapolate the later ones
 * from the last two. The two small builders below supply one table for each outcome of the value
 * rule, where the step is the smaller of the last authored step and an even spread up to the
 * maximum.
 */
#include "game/progression/PropertyAndUpgrade.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

namespace slicefall {
namespace {

using Level = PropertyAndUpgrade::ValueAndLockDetails;

// The flags are video first, coins second, so this level is paid for with coins and Video below
// makes the opposite choice.
Level Coins(float value, int price) {
    return Level{value, LockDetails{false, true, price}};
}
Level Video(float value, int price) {
    return Level{value, LockDetails{true, false, price}};
}

// n = 10 with the last two levels 1.8 and 1.9, priced 800 and 1000.
PropertyAndUpgrade TenLevels() {
    std::vector<Level> levels;
    for (int i = 0; i < 8; ++i) {
        levels.push_back(Coins(1.0f + 0.1f * static_cast<float>(i), 100 * i));
    }
    levels.push_back(Coins(1.8f, 800));
    levels.push_back(Coins(1.9f, 1000));
    return PropertyAndUpgrade("SpeedMultiplexer", "Game Speed", levels, 5.0f, false);
}

// n = 5 ending in 40, 50 with whole values, max 2000: the last step is the smaller term.
PropertyAndUpgrade FiveIntegerLevels() {
    // The even spread would be (2000 - 50) / 95, about 20.5, so the last authored step of 10 wins
    // and level 99 ends at 1000, well short of the maximum.
    return PropertyAndUpgrade(
        "Earnings", "Earnings",
        {Coins(10, 0), Coins(20, 100), Coins(30, 200), Coins(40, 300), Coins(50, 400)}, 2000.0f,
        true);
}

TEST(PropertyAndUpgradeTest, LevelZeroIsTheFirstAuthoredLevelWithTheTablesIdAndName) {
    const SimpleSystemProperty first = TenLevels().GetPropertyAt(0);
    EXPECT_EQ(first, SimpleSystemProperty("SpeedMultiplexer", "Game Speed", 0, 1.0f));
    EXPECT_EQ(PropertyAndUpgrade::TotalCount(), 100);
}

TEST(PropertyAndUpgradeTest, ExtrapolatedLevelsShareTheSpreadUpToTheMaximum) {
    const PropertyAndUpgrade table = TenLevels();
    // Ten authored levels leave 90 to fill, so level 50 is 41 steps past level 9: 1.9 + 41 *
    // 0.03444 = 3.31222.
    const float step = (5.0f - 1.9f) / 90.0f;  // smaller than the last step of 0.1
    EXPECT_FLOAT_EQ(table.GetPropertyAt(9).value, 1.9f);
    EXPECT_FLOAT_EQ(table.GetPropertyAt(10).value, 1.9f + step);
    EXPECT_NEAR(table.GetPropertyAt(10).value, 1.93444f, 1e-5f);
    EXPECT_NEAR(table.GetPropertyAt(50).value, 3.31222f, 1e-5f);
    EXPECT_FLOAT_EQ(table.GetPropertyAt(99).value, 5.0f);
    EXPECT_EQ(table.GetPropertyAt(50).index, 50);
    EXPECT_EQ(table.GetPropertyAt(50).id, "SpeedMultiplexer");
    // Covers the seam between levels 9 and 10 as well, where the value changes from authored to
    // computed.
    for (int i = 1; i < PropertyAndUpgrade::TotalCount(); ++i) {
        EXPECT_GT(table.GetPropertyAt(i).value, table.GetPropertyAt(i - 1).value) << i;
    }
}

TEST(PropertyAndUpgradeTest, ExtrapolatedLevelsNeverGrowFasterThanTheLastStep) {
    const PropertyAndUpgrade table = FiveIntegerLevels();
    const struct {
        int index;
        float value;
    } cases[] = {{4, 50}, {5, 60}, {6, 70}, {7, 80}, {50, 510}, {99, 1000}};
    // Exact equality is possible because these are whole numbers. Level 50 is 46 steps past level
    // 4: 50 + 46 * 10 = 510.
    for (const auto& c : cases) {
        EXPECT_EQ(table.GetPropertyAt(c.index).value, c.value) << c.index;
    }
}

TEST(PropertyAndUpgradeTest, IntegerTablesRoundOnlyExtrapolatedValuesHalfToEven) {
    // Steps of 0.5 from an authored 1.5: 2, 2.5, 3, 3.5 round to 2, 2, 3, 4.
    const PropertyAndUpgrade table("MaxBalance", "Max Balance",
                                   {Coins(0.25f, 0), Coins(1.0f, 50), Coins(1.5f, 100)}, 1000.0f,
                                   true);
    // Rounding must apply to the result and not feed the next level. Stepping from the rounded 2
    // at level 4 would give 2.5 and round to 2 again, so the values would stick there, while
    // counting from the authored 1.5 gives 3 at level 5.
    const struct {
        int index;
        float value;
    } cases[] = {{0, 0.25f}, {2, 1.5f}, {3, 2.0f}, {4, 2.0f}, {5, 3.0f}, {6, 4.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(table.GetPropertyAt(c.index).value, c.value) << c.index;
    }
}

TEST(PropertyAndUpgradeTest, ExtrapolatedPricesComeInRunsOfThree) {
    const PropertyAndUpgrade table = TenLevels();
    // The last authored gap is 200, and the early runs rise by three gaps, 600, at each multiple
    // of three: 1800 for 10 and 11, 2400 for 12 to 14, 3000 from 15. Late levels leave that
    // pattern, with 188450 at 92 but 18600 at 93, so prices cannot be assumed to rise with the
    // level.
    const struct {
        int index;
        int coins;
    } cases[] = {{9, 1000},   {10, 1800},   {11, 1800},   {12, 2400},   {13, 2400},
                 {14, 2400},  {15, 3000},   {18, 3600},   {91, 103200}, {92, 188450},
                 {93, 18600}, {97, 210950}, {98, 402700}, {99, 19800}};
    for (const auto& c : cases) {
        const LockDetails details = table.GetLockDetails(c.index);
        EXPECT_EQ(details.unlockCoins, c.coins) << c.index;
        EXPECT_TRUE(details.useCoins) << c.index;
        EXPECT_FALSE(details.hasVideoUnLock) << c.index;
    }
}

TEST(PropertyAndUpgradeTest, ExtrapolatedLevelsCopyBothFlagsOfTheLastLevel) {
    // Video only, both and neither; coins only is covered by the price test above.
    const struct {
        LockDetails last;
    } cases[] = {{{true, false, 500}}, {{true, true, 500}}, {{false, false, 500}}};
    for (const auto& c : cases) {
        const PropertyAndUpgrade table("Speed", "Speed", {Coins(1, 100), Level{2, c.last}}, 10,
                                       false);
        EXPECT_EQ(table.GetLockDetails(1), c.last);
        for (const int index : {2, 3, 50, 99}) {
            const LockDetails details = table.GetLockDetails(index);
            EXPECT_EQ(details.hasVideoUnLock, c.last.hasVideoUnLock) << index;
            EXPECT_EQ(details.useCoins, c.last.useCoins) << index;
        }
    }
}

TEST(PropertyAndUpgradeTest, AuthoredLevelsReturnTheirOwnTerms) {
    const PropertyAndUpgrade table("Speed", "Speed", {Coins(1, 0), Video(2, 150), Coins(3, 300)},
                                   10, false);
    EXPECT_EQ(table.GetLockDetails(1), (LockDetails{true, false, 150}));
    EXPECT_EQ(table.GetLockDetails(2), (LockDetails{false, true, 300}));
}

TEST(PropertyAndUpgradeTest, ExtrapolatedPricesStayWithinZeroAndTheIntRange) {
    // Falling prices would run negative, huge ones past the int range; either would pay
    // the player for an upgrade.
    const PropertyAndUpgrade falling("Speed", "Speed", {Coins(1, 5000), Coins(2, 100)}, 10, false);
    // One more gap of 1000000000 on the last price makes 3000000000, already past the int range,
    // so level 2 and each later one is held at INT_MAX.
    const PropertyAndUpgrade huge("Speed", "Speed", {Coins(1, 1000000000), Coins(2, 2000000000)},
                                  10, false);
    for (int index = 2; index < PropertyAndUpgrade::TotalCount(); ++index) {
        EXPECT_GE(falling.GetLockDetails(index).unlockCoins, 0) << index;
        EXPECT_EQ(huge.GetLockDetails(index).unlockCoins, INT_MAX) << index;
    }
}

TEST(PropertyAndUpgradeTest, TablesTooShortToExtendFailOutOfRange) {
    // Building a short table is allowed; it fails when a level is read that it cannot supply. One
    // level still answers for index 0, but extending it needs two levels to form a step.
    const PropertyAndUpgrade one("Speed", "Speed", {Coins(3, 0)}, 10, false);
    const PropertyAndUpgrade none("Speed", "Speed", {}, 10, false);
    EXPECT_EQ(one.GetPropertyAt(0).value, 3.0f);
    EXPECT_EQ(one.GetLockDetails(0), (LockDetails{false, true, 0}));
    EXPECT_THROW(one.GetPropertyAt(1), std::out_of_range);
    EXPECT_THROW(one.GetLockDetails(1), std::out_of_range);
    EXPECT_THROW(none.GetPropertyAt(0), std::out_of_range);
    EXPECT_THROW(none.GetLockDetails(0), std::out_of_range);
    EXPECT_THROW(TenLevels().GetPropertyAt(-1), std::out_of_range);
    EXPECT_THROW(TenLevels().GetLockDetails(-1), std::out_of_range);
}

TEST(PropertyAndUpgradeTest, AHundredAuthoredLevelsKeepTheLastStepBeyondThem) {
    std::vector<Level> levels;
    for (int i = 0; i < 100; ++i) {
        levels.push_back(Coins(static_cast<float>(i), 10 * i));
    }
    // No levels remain to spread over, so the even share would divide by zero. The last step of 1
    // is used alone, and it carries the values past both index 99 and the stated maximum of 99.
    const PropertyAndUpgrade table("Speed", "Speed", levels, 99.0f, false);
    EXPECT_EQ(table.GetPropertyAt(99).value, 99.0f);
    EXPECT_EQ(table.GetPropertyAt(100).value, 100.0f);
    EXPECT_EQ(table.GetPropertyAt(101).value, 101.0f);
}

}  // namespace
}  // namespace slicefall
