/*
 * Checks the bounds and repeatability of the random generator, then the tick arithmetic of the
 * clock. Random checks use fixed seeds so that a run can be repeated; readings of the real clock
 * are compared with a tolerance, and exact ones only while the clock is pinned.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

namespace slicefall {
namespace {

TEST(RandomTest, FloatRangesIncludeBothBoundsInEitherOrder) {
    Random random(1);
    for (const auto& [lo, hi] : {std::pair{2.0f, 5.0f}, std::pair{5.0f, 2.0f}, {-1.0f, -1.0f}}) {
        float seenMin = 1e9f;
        float seenMax = -1e9f;
        // Over a width of 3, this many draws lie about 0.000015 apart on average, so both extremes
        // should come well within 0.001 of the bounds.
        for (int i = 0; i < 200000; ++i) {
            const float value = random.Range(lo, hi);
            seenMin = std::min(seenMin, value);
            seenMax = std::max(seenMax, value);
        }
        EXPECT_GE(seenMin, std::min(lo, hi));
        EXPECT_LE(seenMax, std::max(lo, hi));
        EXPECT_NEAR(seenMin, std::min(lo, hi), 1e-3f);
        EXPECT_NEAR(seenMax, std::max(lo, hi), 1e-3f);
    }
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
    Random random(2);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        seen.insert(random.Range(2, 5));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(random.Range(3, 3), 3);
    // Reversed bounds give the first one, as an empty range does.
    EXPECT_EQ(random.Range(7, 3), 7);
    // The width of this range is 4294967295, which does not fit in a signed 32-bit int.
    const int wide = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(99);
    Random b(99);
    Random c(100);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const auto va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        differences += va != c.NextUInt();
    }
    // Different seeds may agree now and then, so a few equal draws are tolerated.
    EXPECT_GT(differences, 90);
    a.Seed(5);
    b.Seed(5);
    EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
}

TEST(ClockTest, TicksCountFromYearOneInLocalTime) {
    using namespace std::chrono;
    const auto epochDays = sys_days{year{1970} / 1 / 1} - sys_days{year{1} / 1 / 1};
    const std::int64_t epochTicks = epochDays.count() * 86400LL * Clock::TICKS_PER_SECOND;

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset is in seconds east of UTC, daylight saving included, which turns the UTC count
    // into local time.
    const std::int64_t expected =
        epochTicks + (static_cast<std::int64_t>(now) + local.tm_gmtoff) * Clock::TICKS_PER_SECOND;
    EXPECT_NEAR(static_cast<double>(Clock::SystemLocalTicks() - expected), 0.0,
                2.0 * Clock::TICKS_PER_SECOND);
}

TEST(ClockTest, OffsetAndPinningShiftTheReading) {
    Clock clock;
    clock.Pin(1'000'000);
    clock.SetOffsetSeconds(-2.5);
    // At ten million ticks a second, -2.5 s is -25,000,000 ticks, so the reading may go below
    // zero.
    EXPECT_EQ(clock.NowTicks(), 1'000'000 - 25'000'000);
    clock.Advance(3600);
    EXPECT_EQ(clock.NowTicks(), 1'000'000 - 25'000'000 + 3600 * Clock::TICKS_PER_SECOND);
    clock.Unpin();
    // Replaces the earlier offset; the hour advanced above is gone from the reading too.
    clock.SetOffsetSeconds(86400);
    EXPECT_NEAR(static_cast<double>(clock.NowTicks() - Clock::SystemLocalTicks()),
                86400.0 * Clock::TICKS_PER_SECOND, 1.0 * Clock::TICKS_PER_SECOND);
}

}  // namespace
}  // namespace slicefall
