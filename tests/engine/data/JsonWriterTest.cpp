/*
 * Builds JSON text through chained calls and compares it with literal strings, or parses it back
 * with nlohmann to show that nothing was lost. The writer tracks which containers are open and
 * whether a key is waiting for its value, so a call out of place throws a logic_error, while a
 * value that JSON cannot hold throws an invalid_argument. The static Quote and AppendFloat are
 * tested without a writer. The float tests matter most for saved data, since a number must come
 * back with the same bits by two different reading routes.
 */
#include "engine/data/JsonWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/NumberText.h"

namespace slicefall {
namespace {

TEST(JsonWriterTest, WritesCompactTextInTheOrderGiven) {
    JsonWriter writer;
    // Keys stay in call order, "z" before "a", where a sorted map would swap them. The two 64-bit
    // limits must come out digit for digit, which a detour through double would spoil.
    writer.BeginObject()
        .Key("z")
        .Int(INT64_MIN)
        .Key("a")
        .BeginArray()
        .Int(INT64_MAX)
        .Bool(true)
        .Bool(false)
        .Null()
        .String("x")
        .BeginObject()
        .EndObject()
        .BeginArray()
        .EndArray()
        .EndArray()
        .Key("f")
        .Double(0.1)
        .EndObject();
    EXPECT_TRUE(writer.IsComplete());
    EXPECT_EQ(writer.Text(),
              R"({"z":-9223372036854775808,"a":[9223372036854775807,true,false,null,"x",{},[]],)"
              R"("f":0.1})");
}

TEST(JsonWriterTest, EscapesQuotesBackslashesAndControlCharacters) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"", R"("")"},
        {"a\"b", R"("a\"b")"},
        {"back\\slash", R"("back\\slash")"},
        {"line\nfeed\r\ttab", R"("line\u000afeed\u000d\u0009tab")"},
        {std::string("nul\0one\x01unit\x1f", 13), R"("nul\u0000one\u0001unit\u001f")"},
        {"slash / del \x7f", "\"slash / del \x7f\""},
        {"é € 漢 😀", "\"é € 漢 😀\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonWriter::Quote(c.text), c.written);
        // Parsing the expected text back shows that the table itself is valid JSON for the same
        // string.
        EXPECT_EQ(nlohmann::json::parse(c.written).get<std::string>(), c.text);
    }
}

TEST(JsonWriterTest, RefusesTextThatIsNotUtf8) {
    const char* const texts[] = {
        "\xff",              // never a UTF-8 byte
        "\x80",              // continuation without a lead
        "\xc0\xaf",          // overlong '/'
        "\xe2\x82",          // cut short
        "\xed\xa0\x80",      // surrogate
        "\xf4\x90\x80\x80",  // past U+10FFFF
    };
    for (const char* text : texts) {
        EXPECT_THROW(JsonWriter::Quote(text), std::invalid_argument) << text;
    }
}

TEST(JsonWriterTest, WritesFloatsInTheirShortestSafeForm) {
    // Negative zero needs its ".0": nlohmann reads a bare -0 as an integer, and the sign would be
    // lost.
    const struct {
        float number;
        const char* written;
    } cases[] = {
        {1.0f, "1"},
        {100.0f, "100"},
        {0.1f, "0.1"},
        {1.25f, "1.25"},
        {1e-7f, "1e-07"},
        {3.4e38f, "3.4e+38"},
        {-0.0f, "-0.0"},
        {-2.5f, "-2.5"},
        // The shortest form, 7.038531e-26, read as a double narrows to the next float.
        {7.038531e-26f, "7.038530691851209e-26"},
    };
    for (const auto& c : cases) {
        std::string out;
        // The text is appended to the string it is given, so each case starts with an empty one.
        JsonWriter::AppendFloat(out, c.number);
        EXPECT_EQ(out, c.written);
    }
}

TEST(JsonWriterTest, RefusesNonFiniteNumbers) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float number : {inf, -inf, nan}) {
        JsonWriter writer;
        EXPECT_THROW(writer.Float(number), std::invalid_argument);
        EXPECT_THROW(writer.Double(number), std::invalid_argument);
        // The check comes before any output, so a refused number leaves no partial text behind.
        EXPECT_EQ(writer.Text(), "");
    }
}

// A spread of bit patterns over every finite float, read back both the way nlohmann does
// (double, then narrowed) and directly as a float.
TEST(JsonWriterTest, EveryFloatReadsBackUnchanged) {
    // The bound is the pattern of negative infinity, so the loop covers the finite values of both
    // signs in about 214,000 samples. The infinity and NaN patterns between the positive and
    // negative ranges are skipped below.
    for (std::uint64_t bits = 0; bits < 0xFF800000u; bits += 20011) {
        const auto pattern = static_cast<std::uint32_t>(bits);
        const float number = std::bit_cast<float>(pattern);
        if (!std::isfinite(number)) {
            continue;
        }
        std::string text;
        JsonWriter::AppendFloat(text, number);
        const float viaDouble = nlohmann::json::parse(text).get<float>();
        // Text that cannot be read becomes 0.0f, which then fails the comparison for every pattern
        // but zero's own.
        const float direct = NumberText::Read<float>(text).value_or(0.0f);
        // Bits are compared and not values, because -0.0f == 0.0f would hide a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(viaDouble), pattern) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(direct), pattern) << text;
    }
}

TEST(JsonWriterTest, RefusesCallsThatWouldNotMakeJson) {
    // Each line breaks one rule: a value in an object without a key, a key in an array, two keys
    // in a row, a key without a value, the wrong closing call, a close with nothing open, and a
    // second top-level value.
    EXPECT_THROW(JsonWriter().BeginObject().Int(1), std::logic_error);
    EXPECT_THROW(JsonWriter().BeginArray().Key("a"), std::logic_error);
    EXPECT_THROW(JsonWriter().BeginObject().Key("a").Key("b"), std::logic_error);
    EXPECT_THROW(JsonWriter().BeginObject().Key("a").EndObject(), std::logic_error);
    EXPECT_THROW(JsonWriter().BeginObject().EndArray(), std::logic_error);
    EXPECT_THROW(JsonWriter().EndObject(), std::logic_error);
    EXPECT_THROW(JsonWriter().Int(1).Int(2), std::logic_error);
    JsonWriter open;
    open.BeginArray();
    EXPECT_FALSE(open.IsComplete());
}

}  // namespace
}  // namespace slicefall
