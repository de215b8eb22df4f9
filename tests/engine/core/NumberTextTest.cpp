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

namespace slicefall {
namespace {

// The texts the saves and the run summaries hold: these must never change.
TEST(NumberTextTest, WritesTheShortestTextInToCharsLayout) {
    const struct {
        float value;
        const char* text;
    } floats[] = {
        {0.1f, "0.1"},
        {0.13993995f, "0.13993995"},
        {100.09842f, "100.09842"},
        {10000.0f, "10000"},            // a tie: fixed
        {100000.0f, "1e+05"},           // scientific is shorter
        {1e6f, "1e+06"},
        {1.5e13f, "1.5e+13"},
        {1234567.0f, "1234567"},
        {123456789.0f, "123456792"},    // the exact value pads the digits that read back
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {-0.0f, "-0"},
        {-2.5f, "-2.5"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& c : floats) {
        EXPECT_EQ(NumberText::Shortest(c.value), c.text);
    }
    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {0.1, "0.1"},
        {1800.0000000001, "1800.0000000001"},
        {1e16, "1e+16"},
        {9007199254740993.0, "9007199254740992"},
        {123456789012345680000.0, "123456789012345683968"},
        {1e22, "1e+22"},
        {-2.5e-7, "-2.5e-07"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.0, "0"},
    };
    for (const auto& c : doubles) {
        EXPECT_EQ(NumberText::Shortest(c.value), c.text);
    }
    EXPECT_EQ(NumberText::Whole(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(NumberText::Whole(0), "0");
}

TEST(NumberTextTest, ReadsOnlyAWholeNumberThatFits) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5},
        {"-0", -0.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"00012", 12.0},
        {"1E3", 1000.0},
        {"1e-320", 1e-320},  // subnormal, still a number
        {"0e999", 0.0},
        {"inf", inf},
        {"-Infinity", -inf},
        {"1e999", std::nullopt},   // overflows
        {"-1e999", std::nullopt},
        {"1e-999", std::nullopt},  // underflows to zero
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e", std::nullopt},
        {"1.5e3x", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {"five", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = NumberText::Read<double>(c.text);
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*c.value))
                << c.text;
        }
    }
    EXPECT_TRUE(std::isnan(NumberText::Read<double>("nan(1)").value()));
    EXPECT_EQ(NumberText::Read<float>("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(NumberText::Read<float>("3.4028236e38"), std::nullopt);
    EXPECT_EQ(NumberText::Read<float>("1e-46"), std::nullopt);
    EXPECT_EQ(NumberText::Read<std::int32_t>("2147483647"), 2147483647);
    EXPECT_EQ(NumberText::Read<std::int32_t>("2147483648"), std::nullopt);
    EXPECT_EQ(NumberText::Read<std::uint64_t>("-1"), std::nullopt);
    EXPECT_EQ(NumberText::Read<int>("12.5"), std::nullopt);
}

TEST(NumberTextTest, EveryFloatReadsBackUnchanged) {
    for (std::uint64_t bits = 0; bits < 0xFF800000u; bits += 7919) {
        const float number = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(number)) {
            continue;
        }
        const std::string text = NumberText::Shortest(number);
        const auto read = NumberText::Read<float>(text);
        ASSERT_TRUE(read.has_value()) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*read), static_cast<std::uint32_t>(bits)) << text;
    }
}

#if defined(__cpp_lib_to_chars)
// Where the C++ library converts reals itself, both agree on a spread of values.
TEST(NumberTextTest, AgreesWithTheStandardLibrary) {
    const auto standard = [](auto value) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    };
    std::mt19937_64 random(27);
    for (int i = 0; i < 100000; ++i) {
        const auto bits = random();
        const double wide = std::bit_cast<double>(bits);
        const float narrow = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Whole numbers and short decimals, where the layouts differ most.
        const double round = static_cast<double>(bits % 100000000) / std::pow(10.0, i % 12);
        for (const double value : {wide, round, static_cast<double>(narrow)}) {
            const std::string text = standard(value);
            ASSERT_EQ(NumberText::Shortest(value), text);
            double parsed = 0.0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
            const auto read = NumberText::Read<double>(text);
            ASSERT_EQ(read.has_value(), result.ec == std::errc()) << text;
        }
        ASSERT_EQ(NumberText::Shortest(narrow), standard(narrow));
        ASSERT_EQ(NumberText::Shortest(static_cast<float>(round)), standard(static_cast<float>(round)));
    }
}
#endif

}  // namespace
}  // namespace slicefall
