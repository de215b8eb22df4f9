/*
 * Runs tables and sweeps of numbers through NumberText and collects what goes wrong as text,
 * without using a test framework. Writes compares exact output, Reads covers accepted and refused
 * input, and the two sweeps write a number and read it back. All of them report through Expect,
 * which adds to one shared count and failure list, so a caller runs the parts it wants and then
 * looks at both.
 */
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/NumberText.h"

namespace slicefall {

// NumberText's cases, checked by the desktop's unit test and, under Node, by the browser build
// (tests/web), so both C++ libraries give the texts the saves and run summaries hold.
struct NumberTextChecks {
    // Lets the caller tell a clean run from one that checked nothing, as both leave the failure
    // list empty.
    int checked = 0;
    std::vector<std::string> failures;

    // The bits are reported because the decimal text may be the very thing that is wrong: 0.1f
    // shows as 1036831949. The cast needs equal sizes, so T has to be four or eight bytes wide.
    template <class T>
    void Expect(bool good, const std::string& what, T value) {
        ++checked;
        if (!good) {
            failures.push_back(what + " (value's bits " +
                               std::to_string(std::bit_cast<std::conditional_t<
                                                  sizeof(T) == 4, std::uint32_t, std::uint64_t>>(value)) +
                               ")");
        }
    }

    void Writes() {
        // The digits are the fewest that read back to the same value, laid out in the shorter of
        // fixed and scientific form. 10000 and 1e+04 are both five characters, so fixed wins;
        // 100000 has six against five for 1e+05. On the small side 0.001 ties with 1e-03, while
        // 0.0001 loses to 1e-04.
        const struct {
            float value;
            const char* text;
        } floats[] = {
            {0.1f, "0.1"},
            {0.13993995f, "0.13993995"},
            {100.09842f, "100.09842"},
            {10000.0f, "10000"},   // a tie: fixed
            {100000.0f, "1e+05"},  // scientific is shorter
            {1e6f, "1e+06"},
            {1.5e13f, "1.5e+13"},
            {1234567.0f, "1234567"},
            {123456789.0f, "123456792"},  // the exact value pads the digits that read back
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
            const std::string text = NumberText::Shortest(c.value);
            Expect(text == c.text, "float written as " + text + ", not " + c.text, c.value);
        }
        // 9007199254740993 is 2^53 + 1, which no double holds, so the literal is already ...992.
        // The 21-digit number stays fixed because its scientific form takes 22 characters, and its
        // last digits are those of the exact value.
        const struct {
            double value;
            const char* text;
        } doubles[] = {
            {0.1, "0.1"},
            {1800.0000000001, "1800.0000000001"},
            {2694.1513968892395, "2694.1513968892395"},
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
            const std::string text = NumberText::Shortest(c.value);
            Expect(text == c.text, "double written as " + text + ", not " + c.text, c.value);
        }
        // The magnitude 2^63 does not fit in an int64, so code that negates first and then writes
        // digits would overflow here.
        const std::string lowest = NumberText::Whole(std::numeric_limits<std::int64_t>::min());
        Expect(lowest == "-9223372036854775808", "lowest int64 written as " + lowest, 0.0);
    }

    void Reads() {
        const double inf = std::numeric_limits<double>::infinity();
        // An empty value means the text has to be refused. Leading plus signs, spaces, hexadecimal
        // and trailing characters all count as errors, not as a number with something left over.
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
            {"1e999", std::nullopt},  // overflows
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
            // Comparing bits tells -0 from 0, which == would not. When both are empty, the test on
            // read ends the expression before either is dereferenced.
            const bool same = read.has_value() == c.value.has_value() &&
                              (!read || std::bit_cast<std::uint64_t>(*read) ==
                                            std::bit_cast<std::uint64_t>(*c.value));
            Expect(same, std::string("\"") + c.text + "\" read wrongly", read.value_or(0.0));
        }
        // Kept out of the table because NaN has many bit patterns; it is enough that the result is
        // one.
        const auto nan = NumberText::Read<double>("nan(1)");
        Expect(nan && std::isnan(*nan), "\"nan(1)\" read wrongly", 0.0);
        // The largest float is about 3.40282347e38, and values from about 3.40282357e38 round past
        // it, so the last digit decides. At the small end 1e-45 is over half of the smallest
        // subnormal, about 1.4e-45, and rounds up to it, while 1e-46 rounds to zero and is
        // refused.
        const struct {
            const char* text;
            std::optional<float> value;
        } floats[] = {
            {"3.4028235e38", std::numeric_limits<float>::max()},
            {"3.4028236e38", std::nullopt},
            {"1e-46", std::nullopt},
            {"1e-45", std::numeric_limits<float>::denorm_min()},
        };
        for (const auto& c : floats) {
            const auto read = NumberText::Read<float>(c.text);
            Expect(read == c.value, std::string("float \"") + c.text + "\" read wrongly",
                   read.value_or(0.0f));
        }
        // Out of range has to fail rather than wrap or clamp, and a fraction is refused, not
        // truncated.
        Expect(NumberText::Read<std::int32_t>("2147483647") == 2147483647, "int32 max", 0.0);
        Expect(!NumberText::Read<std::int32_t>("2147483648"), "int32 past max", 0.0);
        Expect(!NumberText::Read<std::uint64_t>("-1"), "unsigned -1", 0.0);
        Expect(!NumberText::Read<int>("12.5"), "int 12.5", 0.0);
    }

    // A spread of bit patterns over every finite float, written and read back.
    void EveryFloatReadsBack(std::uint64_t step) {
        // The 64-bit counter cannot wrap past the 32-bit patterns. The bound is the pattern of
        // negative infinity, above which there are just NaNs; the positive infinity and NaNs on
        // the way are skipped. A step of 0 would never end.
        for (std::uint64_t bits = 0; bits < 0xFF800000u; bits += step) {
            const float number = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            if (!std::isfinite(number)) {
                continue;
            }
            const std::string text = NumberText::Shortest(number);
            const auto read = NumberText::Read<float>(text);
            // Compared as bits, so that a negative zero read back as plain zero is a failure.
            Expect(read && std::bit_cast<std::uint32_t>(*read) == bits,
                   "float does not read back from " + text, number);
        }
    }

    // Doubles of every size (mt19937_64 draws the same ones in every build), written and read
    // back.
    void DoublesReadBack(int count) {
        std::mt19937_64 random(27);
        for (int i = 0; i < count; ++i) {
            // Random bits, unlike a uniform range, spread the exponents evenly, so tiny and huge
            // values turn up alike. About one pattern in 2048 is infinite or NaN and is skipped.
            const double number = std::bit_cast<double>(random());
            if (!std::isfinite(number)) {
                continue;
            }
            const std::string text = NumberText::Shortest(number);
            const auto read = NumberText::Read<double>(text);
            Expect(read && std::bit_cast<std::uint64_t>(*read) == std::bit_cast<std::uint64_t>(number),
                   "double does not read back from " + text, number);
        }
    }
};

}  // namespace slicefall
