/*
 * Checks the random source's range rules and repeatability, then the clock's tick arithmetic and
 * its layers. Expected ticks are worked out separately with chrono dates. A reading starts from
 * the system, a supplied function or a pinned value, and the offset is added on top. Tests that
 * read the real clock allow a second or two, while the others are exact.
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
        for (int i = 0; i < 200000; ++i) {
            // With 200000 draws over a width of 3, neighbouring values lie about 0.000015 apart,
            // so both ends are reached well within 0.001. The fixed seed keeps the result
            // repeatable.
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
    // A range with nothing in it gives back its first argument, whether the bounds are equal or
    // reversed.
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_EQ(random.Range(7, 3), 7);
    // This width is 4294967295, more than an int holds, so the subtraction has to be done in a
    // wider or unsigned type.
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
    EXPECT_GT(differences, 90);
    a.Seed(5);
    b.Seed(5);
    EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
}

TEST(ClockTest, TicksCountFromYearOneInLocalTime) {
    using namespace std::chrono;
    // There are 719162 days between the two dates. A tick is 100 ns, ten million to the second.
    const auto epochDays = sys_days{year{1970} / 1 / 1} - sys_days{year{1} / 1 / 1};
    const std::int64_t epochTicks = epochDays.count() * 86400LL * Clock::TICKS_PER_SECOND;

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::int64_t expected =
        epochTicks + (static_cast<std::int64_t>(now) + local.tm_gmtoff) * Clock::TICKS_PER_SECOND;
    // time() drops the fraction of a second and the clock is read a little later, hence the two
    // seconds of room.
    EXPECT_NEAR(static_cast<double>(Clock::SystemLocalTicks() - expected), 0.0,
                2.0 * Clock::TICKS_PER_SECOND);
}

// A browser's clock comes as local milliseconds since 1970, at full width: 2038 and 2100 are
// where 32-bit seconds have wrapped.
TEST(ClockTest, LocalMillisecondsPastTwentyThirtyEightGiveTheirTicks) {
    using namespace std::chrono;
    const auto ticksOf = [](sys_days day, seconds time) {
        return (duration_cast<seconds>(day - sys_days{year{1} / 1 / 1}) + time).count() *
               Clock::TICKS_PER_SECOND;
    };
    const auto millisecondsOf = [](sys_days day, seconds time) {
        return static_cast<double>(
            duration_cast<milliseconds>(day.time_since_epoch() + time).count());
    };
    for (const sys_days day : {sys_days{year{2038} / 1 / 20}, sys_days{year{2100} / 1 / 1},
                               sys_days{year{1969} / 12 / 31}, sys_days{year{9999} / 12 / 31}}) {
        const seconds time = hours{13} + minutes{7} + seconds{9};
        // 0.75 ms is 7500 ticks, so the fraction has to survive. Even in 9999 the milliseconds are
        // near 2.5e14, where doubles lie 1/32 apart and .75 is exact. The 1969 day gives a
        // negative count, which has to move forward by the fraction too.
        EXPECT_EQ(Clock::FromLocalUnixMilliseconds(millisecondsOf(day, time) + 0.75),
                  ticksOf(day, time) + 7'500)
            << "ms " << millisecondsOf(day, time);
    }
    // Past what ticks hold (Date reaches year 275760): the nearest end, never a wrap.
    EXPECT_GT(Clock::FromLocalUnixMilliseconds(8.64e15),
              ticksOf(sys_days{year{9999} / 12 / 31}, {}));
    // 8.64e15 ms would be 8.64e19 ticks, while an int64 ends near 9.22e18.
    EXPECT_LT(Clock::FromLocalUnixMilliseconds(-8.64e15), 0);
}

TEST(ClockTest, APlatformsLocalTimeIsReadInPlaceOfTheMachines) {
    Clock clock;
    std::int64_t platform = 650'000'000'000'000'000;
    clock.SetLocalTime([&] { return platform; });
    EXPECT_EQ(clock.NowTicks(), platform);
    platform += Clock::TICKS_PER_SECOND;
    // The function is asked again at each reading, so the change shows without setting it anew.
    EXPECT_EQ(clock.NowTicks(), platform);
    clock.Advance(2.0);
    EXPECT_EQ(clock.NowTicks(), platform + 2 * Clock::TICKS_PER_SECOND) << "pinned from it";
}

TEST(ClockTest, OffsetAndPinningShiftTheReading) {
    Clock clock;
    clock.Pin(1'000'000);
    clock.SetOffsetSeconds(-2.5);
    // The result is below zero and is not clamped.
    EXPECT_EQ(clock.NowTicks(), 1'000'000 - 25'000'000);
    clock.Advance(3600);
    EXPECT_EQ(clock.NowTicks(), 1'000'000 - 25'000'000 + 3600 * Clock::TICKS_PER_SECOND);
    clock.Unpin();
    clock.SetOffsetSeconds(86400);
    // After Unpin the reading follows the system again: the hour added to the pinned time is gone,
    // and the new offset replaces the old one instead of adding to it.
    EXPECT_NEAR(static_cast<double>(clock.NowTicks() - Clock::SystemLocalTicks()),
                86400.0 * Clock::TICKS_PER_SECOND, 1.0 * Clock::TICKS_PER_SECOND);
}

}  // namespace
}  // namespace slicefall
