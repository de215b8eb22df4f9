/*
 * Checks the sweep and sample helpers from the outside, by parsing text, making variants and
 * reading their JSON back. A sweep goes through two calls: Parse turns "target=from:to:count" into
 * a plan of factors, and Make applies each factor to a copy of the game data given as text. The
 * sample test sends its data through Write and Read and compares both ends. The tests share no
 * state.
 */
#include "lab/LabSweep.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "lab/LabSamplesJson.h"

namespace slicefall {
namespace {

TEST(LabSweep, ReadsTargetAndRangeAndRefusesTheRest) {
    // Both ends belong to the range: four factors from 0.5 to 2 lie (2 - 0.5) / 3 = 0.5 apart.
    const LabSweep::Plan plan = LabSweep::Parse("Earnings=0.5:2:4");
    EXPECT_EQ(plan.target, "Earnings");
    EXPECT_EQ(plan.Factors(), (std::vector<double>{0.5, 1.0, 1.5, 2.0}));
    EXPECT_EQ(LabSweep::Parse("/physics/gravity=2:1:1").Factors(), std::vector<double>{2.0});
    // Each string breaks one rule: a missing part, an empty target, a factor that is zero,
    // negative or no number, a count of 0, 101 or 2.5, or a part too many.
    for (const char* bad : {"Earnings", "=1:2:3", "Earnings=1:2", "Earnings=0:2:3",
                            "Earnings=1:-2:3", "Earnings=1:2:0", "Earnings=1:2:101",
                            "Earnings=1:2:2.5", "Earnings=a:2:3", "Earnings=1:2:3:4"}) {
        EXPECT_THROW(LabSweep::Parse(bad), std::invalid_argument) << bad;
    }
}

TEST(LabSweep, ScalesValuesPricesOrAField) {
    // A brace list of pairs that start with a string becomes an object, any other list an array,
    // so gravity stays an array of two numbers.
    const nlohmann::ordered_json data = {
        {"globalProperties",
         {{{"id", "SpeedMultiplexer"},
           {"valueAndLockDetailses",
            {{{"value", 1.0}, {"lockDetails", {{"unlockCoins", 0}}}},
             {{"value", 2.0}, {"lockDetails", {{"unlockCoins", 333}}}}}}}}},
        {"cutters",
         {{{"properties",
            {{{"id", "Earnings"},
              {"valueAndLockDetailses",
               {{{"value", 10.0}, {"lockDetails", {{"unlockCoins", 5}}}}}}}}}}}},
        {"physics", {{"gravity", {0.0, -9.8}}}}};
    const std::string text = data.dump();
    // Parses the variant's text anew, so the checks see what was really written out.
    const auto value = [](const LabSweep::Variant& v, const nlohmann::json::json_pointer& at) {
        return nlohmann::json::parse(v.json)[at].get<double>();
    };
    using P = nlohmann::json::json_pointer;

    const auto prices = LabSweep::Make(text, LabSweep::Parse("SpeedMultiplexer.price=1.5:1.5:1"));
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].label, "SpeedMultiplexer.price x1.5");
    EXPECT_EQ(value(prices[0], P("/globalProperties/0/valueAndLockDetailses/1/lockDetails/unlockCoins")),
              500.0);  // 499.5, whole coins
    EXPECT_EQ(value(prices[0], P("/globalProperties/0/valueAndLockDetailses/1/value")), 2.0);

    // The factors are 2 and 3, so the second variant turns 10 into 30 and leaves the other
    // property alone.
    const auto earnings = LabSweep::Make(text, LabSweep::Parse("Earnings=2:3:2"));
    ASSERT_EQ(earnings.size(), 2u);
    EXPECT_EQ(value(earnings[1], P("/cutters/0/properties/0/valueAndLockDetailses/0/value")), 30.0);
    EXPECT_EQ(value(earnings[1], P("/globalProperties/0/valueAndLockDetailses/1/value")), 2.0);

    const auto gravity = LabSweep::Make(text, LabSweep::Parse("/physics/gravity=0.5:0.5:1"));
    EXPECT_DOUBLE_EQ(value(gravity[0], P("/physics/gravity/1")), -4.9);

    // "Speed" is only the front of a property's id and "/camera" is not in the data; both must be
    // refused rather than give variants that change nothing.
    EXPECT_THROW(LabSweep::Make(text, LabSweep::Parse("Speed=1:2:2")), std::invalid_argument);
    EXPECT_THROW(LabSweep::Make(text, LabSweep::Parse("/camera=1:2:2")), std::invalid_argument);
}

// What one process of a run sends the first comes back exactly.
TEST(LabSamplesJson, RoundTripsEverySample) {
    // The values are picked to expose loss: quotes and a comma in a name, the largest 64-bit seed,
    // which a double would round, and fractions with no short decimal form.
    LabSample sample;
    sample.dataFile = "a,\"b\".json";
    sample.policy = "casual:5";
    sample.seed = 18446744073709551615ULL;
    sample.minute = 7;
    sample.money = 2147483647;
    sample.completedLevel = 3;
    sample.levelProgress = 0.1 + 0.2;
    sample.cuttersUnlocked = 2;
    sample.upgradeLevels = {{"cutter0.Speed", 4}, {"global.FruitSpawnRate", 1}};
    sample.spentOnCutterUpgrades = 9;
    sample.spentOnGlobalUpgrades = 10;
    sample.videosWatched = 11;
    sample.fruitLaunched = 12;
    sample.fruitCut = 13;
    sample.playedSeconds = 61.0 / 3.0;
    const std::vector<LabSample> back = LabSamplesJson::Read(LabSamplesJson::Write({sample, {}}));
    ASSERT_EQ(back.size(), 2u);
    // Equal text covers the fields that Write puts out; the direct comparisons below would also
    // notice a value that Write itself had rounded.
    EXPECT_EQ(LabSamplesJson::Write(back), LabSamplesJson::Write({sample, {}}));
    EXPECT_EQ(back[0].levelProgress, sample.levelProgress);
    EXPECT_EQ(back[0].seed, sample.seed);
    EXPECT_EQ(back[0].upgradeLevels, sample.upgradeLevels);
}

}  // namespace
}  // namespace slicefall
