/*
 * Turns property records into JSON text and back. ToJson and FromJson name the same four members,
 * so the two must change together or existing saves stop loading. Reading is all or nothing: one
 * bad record discards the whole list, and a DataError ends here as an empty optional with a
 * message.
 */
#include "game/progression/PropertiesData.h"

#include "engine/data/DataFile.h"
#include "engine/data/JsonWriter.h"

namespace slicefall {

std::string PropertiesData::ToJson() const {
    JsonWriter writer;
    writer.BeginObject().Key("properties").BeginArray();
    for (const SimpleSystemProperty& record : properties) {
        writer.BeginObject()
            .Key("id")
            .String(record.id)
            .Key("name")
            .String(record.name)
            .Key("index")
            .Int(record.index)
            .Key("value")
            .Float(record.value)
            .EndObject();
    }
    writer.EndArray().EndObject();
    return writer.Text();
}

// For callers that need only success or failure; the reason is dropped.
std::optional<PropertiesData> PropertiesData::FromJson(std::string_view text) {
    std::string ignored;
    return FromJson(text, ignored);
}

std::optional<PropertiesData> PropertiesData::FromJson(std::string_view text, std::string& error) {
    try {
        const DataFile file = DataFile::Parse(text, "stored properties");
        const DataFile::Node list = file.Root().Array("properties");
        PropertiesData data;
        data.properties.reserve(list.Size());
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const DataFile::Node record = list.At(i).RequireObject();
            // One member at a time, so the first bad one is the one reported.
            SimpleSystemProperty property;
            property.id = record.String("id");
            property.name = record.String("name");
            property.index = record.Int("index");
            // Only the lower end is checked here. PropertySet brings down a level that is too high
            // after loading.
            if (property.index < 0) {
                record["index"].Fail("must not be negative");
            }
            property.value = record.Float("value");
            data.properties.push_back(std::move(property));
        }
        // Removes a message left by an earlier call, so a reused string is empty after success.
        error.clear();
        return data;
    } catch (const DataError& problem) {
        error = problem.what();
        return std::nullopt;
    }
}

}  // namespace slicefall
