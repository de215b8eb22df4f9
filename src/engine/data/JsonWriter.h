#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slicefall {

// Compact JSON text: no white space, members in the order written, so the same records always
// give the same stored text.
//
// Not nlohmann's ordered_json: it holds every number as a double, so a float comes out with a
// double's digits (0.13993995f as 0.13993994891643524) and the saves' and summaries' texts would
// change; one built on float would cut the doubles (game seconds) short.
//
// Floats are written in the shortest form that reads back as the same float through a parser
// that reads numbers as doubles and then narrows (as nlohmann-json does). A whole float is
// written without a fraction ("1"), so readers must accept integers where floats are stored.
// JSON has no NaN or infinity: writing one throws std::invalid_argument, and so does a string
// that is not valid UTF-8, since no parser would read it back.
class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The name of the next member; only inside an object, before each value.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view text);
    JsonWriter& Int(std::int64_t number);
    JsonWriter& Bool(bool flag);
    JsonWriter& Float(float number);
    JsonWriter& Double(double number);
    JsonWriter& Null();

    // The text written so far; complete once every object and array is closed.
    const std::string& Text() const { return _text; }
    bool IsComplete() const { return _stack.empty() && _hasRoot; }

    // Building blocks, also useful for messages that quote a value.
    static void AppendString(std::string& out, std::string_view text);
    static void AppendFloat(std::string& out, float number);
    static void AppendDouble(std::string& out, double number);
    static std::string Quote(std::string_view text);

  private:
    enum class Scope { Object, Array };
    struct Frame {
        Scope scope;
        bool hasMembers = false;
        bool expectsValue = false;
    };

    void BeforeValue();
    void Open(Scope scope, char bracket);
    void Close(Scope scope, char bracket);

    std::string _text;
    std::vector<Frame> _stack;
    bool _hasRoot = false;
};

}  // namespace slicefall
