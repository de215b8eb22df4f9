/*
 * Runs the shared number checks under the test framework and, where the standard library converts
 * reals itself, compares NumberText with it. Each test makes a fresh checker, runs some of its
 * parts, then asks for an empty failure list and for enough checks to show that they ran.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "engine/core/NumberText.h"
#include "engine/core/NumberTextChecks.h"

namespace slicefall {
namespace {

// The texts the saves and the run summaries hold: these must never change.
TEST(NumberTextTest, WritesTheShortestTextInToCharsLayout) {
    NumberTextChecks checks;
    checks.Writes();
    // The tables hold 18 floats and 11 doubles, and the lowest int64 makes 30.
    EXPECT_GT(checks.checked, 25);
    EXPECT_THAT(checks.failures, testing::IsEmpty());
}

TEST(NumberTextTest, ReadsOnlyAWholeNumberThatFits) {
    NumberTextChecks checks;
    checks.Reads();
    EXPECT_GT(checks.checked, 25);
    EXPECT_THAT(checks.failures, testing::IsEmpty());
}

TEST(NumberTextTest, EveryFloatReadsBackUnchanged) {
    NumberTextChecks checks;
    checks.EveryFloatReadsBack(20011);
    checks.DoublesReadBack(50000);
    // Stepping by 20011 visits about 213,800 finite floats, and nearly all of the 50000 doubles
    // are finite, so about 263,800 checks are expected.
    EXPECT_GT(checks.checked, 250000);
    EXPECT_THAT(checks.failures, testing::IsEmpty());
}

#if defined(__cpp_lib_to_chars)
// Where the C++ library converts reals itself, both agree on a spread of values.
TEST(NumberTextTest, AgreesWithTheStandardLibrary) {
    const auto standard = [](auto value) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        // to_chars writes no terminating zero, so the string has to end at the returned pointer.
        return std::string(buffer, result.ptr);
    };
    std::mt19937_64 random(27);
    for (int i = 0; i < 40000; ++i) {
        const auto bits = random();
        const double wide = std::bit_cast<double>(bits);
        const float narrow = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Whole numbers and short decimals, where the layouts differ most.
        const double round = static_cast<double>(bits % 100000000) / std::pow(10.0, i % 12);
        // The middle value has up to eight digits with the point moved by i % 12 places: 12345678
        // at i = 3 becomes 12345.678.
        for (const double value : {wide, round, static_cast<double>(narrow)}) {
            const std::string text = standard(value);
            ASSERT_EQ(NumberText::Shortest(value), text);
            double parsed = 0.0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
            const auto read = NumberText::Read<double>(text);
            // Just acceptance is compared here, so both have to refuse the same texts.
            ASSERT_EQ(read.has_value(), result.ec == std::errc()) << text;
        }
        ASSERT_EQ(NumberText::Shortest(narrow), standard(narrow));
        ASSERT_EQ(NumberText::Shortest(static_cast<float>(round)), standard(static_cast<float>(round)));
    }
}
#endif

}  // namespace
}  // namespace slicefall
