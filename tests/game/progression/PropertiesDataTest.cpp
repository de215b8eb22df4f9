/*
 * Pins the text form of a list of property records: how PropertiesData writes it as compact JSON,
 * and what FromJson accepts and refuses. Records enter through the ISystemProperty interface and
 * are copied into SimpleSystemProperty values, which are written out, read back and compared.
 * Reading is all or nothing: a single bad field makes the result empty and fills an error string.
 * Since this text is what gets stored, a change to its exact characters shows up here first.
 */
#include "game/progression/PropertiesData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "game/progression/PropertyAndUpgrade.h"

namespace slicefall {
namespace {

// Another implementation of the interface: the list must copy records, not keep views.
class FixedProperty : public ISystemProperty {
  public:
    // The strings are owned by the record, and Id and Name return references into it, so a list
    // that merely kept those references would dangle once the record is destroyed.
    FixedProperty(std::string id, std::string name, int index, float value)
        : _id(std::move(id)), _name(std::move(name)), _index(index), _value(value) {}
    const std::string& Id() const override { return _id; }
    const std::string& Name() const override { return _name; }
    int Index() const override { return _index; }
    float Value() const override { return _value; }

  private:
    std::string _id;
    std::string _name;
    int _index;
    float _value;
};

TEST(PropertiesDataTest, WritesTheCompactStoredText) {
    const std::vector<FixedProperty> records = {
        {"SpeedMultiplexer", "Game Speed", 0, 1.0f},
        {"FruitSpawnRate", "Fruit \"Rate\"\n\\", 3, 1.25f},
        {"EarningsMultiplexer", "Einkünfte €", 12, 0.1f},
    };
    EXPECT_EQ(PropertiesData(records).ToJson(),
              R"({"properties":[{"id":"SpeedMultiplexer","name":"Game Speed","index":0,"value":1},)"
              R"({"id":"FruitSpawnRate","name":"Fruit \"Rate\"\u000a\\","index":3,"value":1.25},)"
              R"({"id":"EarningsMultiplexer","name":"Einkünfte €","index":12,"value":0.1}]})");
    // An empty list still writes its key with an empty array. The reader needs that key, as it
    // refuses a bare {}.
    EXPECT_EQ(PropertiesData().ToJson(), R"({"properties":[]})");
}

TEST(PropertiesDataTest, CopiesEveryRecordInOrder) {
    std::vector<FixedProperty> records = {{"Speed", "Speed", 4, 2.5f}, {"Earnings", "Cash", 1, 7}};
    const PropertiesData data(records);
    // Destroys the source records before the checks, so the strings compared below have to be the
    // list's own.
    records.clear();
    ASSERT_EQ(data.properties.size(), 2u);
    EXPECT_EQ(data.properties[0], SimpleSystemProperty("Speed", "Speed", 4, 2.5f));
    EXPECT_EQ(data.properties[1], SimpleSystemProperty("Earnings", "Cash", 1, 7.0f));
    std::vector<std::string> ids;
    for (const SimpleSystemProperty& record : data) {
        ids.push_back(record.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"Speed", "Earnings"}));
}

TEST(PropertiesDataTest, TextReadsBackIntoEqualRecordsInOrder) {
    // Floats whose shortest text is awkward: fractions, tiny and huge exponents, whole values,
    // a negative zero, the smallest subnormal, and one whose shortest text narrows to its
    // neighbour when read through a double.
    const float values[] = {0.1f,         1e-7f,         3.4e38f,      1.0f,        FLT_MAX, -0.0f,
                            FLT_TRUE_MIN, 7.038531e-26f, 123456792.0f, 16777216.0f, 1e10f,   -2.5f};
    const std::string names[] = {"plain", "quote \" and \\ back", "tab\tnew\nline\x01",
                                 "unicode é 漢字 😀", ""};
    // Each pass puts two neighbouring values into one list, so the inner values are tried in both
    // the first and the second record. With i = 4 the first record has FLT_MAX and the empty name,
    // the second has -0.0f and "plain".
    for (std::size_t i = 0; i + 1 < std::size(values); ++i) {
        const std::vector<SimpleSystemProperty> records = {
            {"SpeedMultiplexer", names[i % std::size(names)], static_cast<int>(i), values[i]},
            {"FruitSpawnRate", names[(i + 1) % std::size(names)], 2147483647, values[i + 1]},
        };
        const std::string text = PropertiesData(records).ToJson();
        const std::optional<PropertiesData> read = PropertiesData::FromJson(text);
        ASSERT_TRUE(read.has_value()) << text;
        ASSERT_EQ(read->properties.size(), 2u) << text;
        for (std::size_t k = 0; k < 2; ++k) {
            const SimpleSystemProperty& got = read->properties[k];
            EXPECT_EQ(got.id, records[k].id) << text;
            EXPECT_EQ(got.name, records[k].name) << text;
            EXPECT_EQ(got.index, records[k].index) << text;
            // Compares bits rather than values, because -0.0f == 0.0f holds and would hide a lost
            // sign.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value),
                      std::bit_cast<std::uint32_t>(records[k].value))
                << text;
        }
        // Writing the read records again must give the same characters, so repeated loading and
        // saving cannot make the text drift.
        EXPECT_EQ(read->ToJson(), text);
    }
}

TEST(PropertiesDataTest, RejectsTextThatIsNotTheStoredShape) {
    // The rows run from broken or trailing text, through a wrong outer shape and missing fields,
    // to wrong types and ranges. Index 10000000000 is past the int limit of 2147483647. Value 1e39
    // fits a double but not a float, whose limit is about 3.4e38, and 1e400 fits neither. The last
    // row uses an ordinary literal because a raw one would not turn \xff into a byte; that byte
    // can never occur in UTF-8.
    const char* const texts[] = {
        "",
        "{",
        "not json",
        "null",
        "[]",
        "{}",
        R"({"properties":{}})",
        R"({"properties":[1]})",
        R"({"properties":[]} trailing)",
        R"({"properties":[]}{"properties":[]})",
        R"({"properties":[{"name":"n","index":0,"value":1}]})",
        R"({"properties":[{"id":"a","index":0,"value":1}]})",
        R"({"properties":[{"id":"a","name":"n","value":1}]})",
        R"({"properties":[{"id":"a","name":"n","index":0}]})",
        R"({"properties":[{"id":7,"name":"n","index":0,"value":1}]})",
        R"({"properties":[{"id":"a","name":null,"index":0,"value":1}]})",
        R"({"properties":[{"id":"a","name":"n","index":1.5,"value":1}]})",
        R"({"properties":[{"id":"a","name":"n","index":"1","value":1}]})",
        R"({"properties":[{"id":"a","name":"n","index":-1,"value":1}]})",
        R"({"properties":[{"id":"a","name":"n","index":10000000000,"value":1}]})",
        R"({"properties":[{"id":"a","name":"n","index":0,"value":"1"}]})",
        R"({"properties":[{"id":"a","name":"n","index":0,"value":true}]})",
        R"({"properties":[{"id":"a","name":"n","index":0,"value":1e39}]})",
        R"({"properties":[{"id":"a","name":"n","index":0,"value":1e400}]})",
        "{\"properties\":[{\"id\":\"\xff\",\"name\":\"n\",\"index\":0,\"value\":1}]}",
    };
    for (const char* text : texts) {
        // Declared inside the loop so that a message left by one text cannot satisfy the check for
        // the next.
        std::string error;
        EXPECT_FALSE(PropertiesData::FromJson(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(PropertiesDataTest, ExplainsWhichRecordIsBad) {
    std::string error;
    const auto read = PropertiesData::FromJson(
        R"({"properties":[{"id":"a","name":"n","index":0,"value":1},{"id":"b","name":"n","index":0,"value":"x"}]})",
        error);
    // The first record is valid, yet no partial list comes back. The message counts records from
    // zero, so the second one is properties[1], and it names the failing field.
    EXPECT_FALSE(read.has_value());
    EXPECT_EQ(error, "stored properties: properties[1].value must be a number");
}

TEST(PropertiesDataTest, TheRecordsOfATableSurviveTheirStoredText) {
    using Level = PropertyAndUpgrade::ValueAndLockDetails;
    // Three authored levels leave 97 to extrapolate up to 12, each (12 - 2.8) / 97, about 0.0948,
    // above the last. That yields many uneven fractions, and all 100 records must still come back
    // exactly equal.
    const PropertyAndUpgrade table(
        "Speed", "Speed", {Level{2.0f, {}}, Level{2.4f, {}}, Level{2.8f, {}}}, 12.0f, false);
    std::vector<SimpleSystemProperty> records;
    for (int i = 0; i < PropertyAndUpgrade::TotalCount(); ++i) {
        records.push_back(table.GetPropertyAt(i));
    }
    const auto read = PropertiesData::FromJson(PropertiesData(records).ToJson());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->properties, records);
}

}  // namespace
}  // namespace slicefall
