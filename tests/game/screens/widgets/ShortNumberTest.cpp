/*
 * Checks a table of integers against the short text shown for them, with emphasis on the values
 * where rounding changes the number of digits or the suffix.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/screens/widgets/ShortNumber.h"

namespace slicefall {
namespace {

// Up to 9999 the number is shown in full. Above that 12345 becomes 12.345K and then 12.3K, and
// trailing zeros are dropped, so 10000 is "10K".
TEST(ShortNumber, KeepsFourDigitsAndGivesThreeSignificantDigitsAboveWithASuffix) {
    const struct {
        // 64 bits wide, to reach past T, the last suffix: there the whole part is written out, as
        // in "9223372T".
        std::int64_t value;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {1234, "1234"},
        {9999, "9999"},
        {10000, "10K"},
        {10500, "10.5K"},
        {12345, "12.3K"},
        {12350, "12.4K"},  // a half goes to the even digit
        {12450, "12.4K"},
        {12451, "12.5K"},
        {99949, "99.9K"},
        {99950, "100K"},  // rounding up adds a digit: one decimal less
        {123456, "123K"},
        {999499, "999K"},
        {999500, "1M"},  // ...and past 999 the next suffix
        {1000000, "1M"},
        {1234567, "1.23M"},
        {39194557, "39.2M"},
        {999999999, "1B"},
        {2147483647, "2.15B"},
        {std::numeric_limits<std::int32_t>::min(), "-2.15B"},
        {-12345, "-12.3K"},
        {-999, "-999"},
        {5'000'000'000'000, "5T"},
        {std::numeric_limits<std::int64_t>::max(), "9223372T"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortNumber::Format(c.value), c.shown) << c.value;
    }
}

}  // namespace
}  // namespace slicefall
