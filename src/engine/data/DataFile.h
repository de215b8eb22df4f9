#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace slicefall {

// A problem in a data file. The message is one line: the file, the field path and what is
// wrong, e.g. "data/game.json: cutters[2].properties[0].id must be a string".
class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Tuning data read from JSON, with every read checked. Each subsystem walks its own section
// through Node, so a bad field is reported with its full path instead of a bare type error.
class DataFile {
  public:
    // One value of the file with its path. Reading a field that is absent gives a Node that is
    // missing; its typed readers then throw, so optional fields can be tested with Exists().
    class Node {
      public:
        const std::string& Path() const { return _path; }
        const std::string& FileName() const;
        bool Exists() const { return _value != nullptr; }
        bool IsObject() const;
        bool IsArray() const;

        // Member of an object (this node must be an object).
        Node operator[](std::string_view name) const;
        bool Has(std::string_view name) const;
        // Element of an array (this node must be an array).
        std::size_t Size() const;
        Node At(std::size_t index) const;

        // This node as a value. A float accepts any JSON number that fits a float; an int
        // must be a whole JSON integer within 32 bits.
        float AsFloat() const;
        // A float from min to max, ends included; else "... must be from <min> to <max>, is
        // <value>".
        float AsFloatIn(float min, float max) const;
        double AsDouble() const;
        int AsInt() const;
        std::int64_t AsInt64() const;
        bool AsBool() const;
        std::string AsString() const;
        // Returns this node after checking its kind, for reading a section.
        const Node& RequireObject() const;
        const Node& RequireArray() const;

        // Shorthands for a member's value.
        float Float(std::string_view name) const { return (*this)[name].AsFloat(); }
        float FloatIn(std::string_view name, float min, float max) const {
            return (*this)[name].AsFloatIn(min, max);
        }
        double Double(std::string_view name) const { return (*this)[name].AsDouble(); }
        int Int(std::string_view name) const { return (*this)[name].AsInt(); }
        bool Bool(std::string_view name) const { return (*this)[name].AsBool(); }
        std::string String(std::string_view name) const { return (*this)[name].AsString(); }
        Node Object(std::string_view name) const;
        Node Array(std::string_view name) const;

        // The raw value, for readers that need more than the checked accessors; all of it
        // counts as read.
        const nlohmann::json& Json() const;

        // Throws a DataError naming this node: "<file>: <path> <problem>".
        [[noreturn]] void Fail(std::string_view problem) const;

      private:
        friend class DataFile;
        struct Document;
        Node(std::shared_ptr<const Document> document, const nlohmann::json* value,
             std::string path);

        const nlohmann::json& Existing() const;

        std::shared_ptr<const Document> _document;
        const nlohmann::json* _value = nullptr;
        std::string _path;
    };

    // Far above any tuning file; a bigger one is a mistake, not data.
    static constexpr std::uintmax_t MAX_BYTES = 16 * 1024 * 1024;

    // Throws DataError when the file is not a regular file of at most MAX_BYTES, cannot be read
    // or is not JSON.
    static DataFile Load(const std::filesystem::path& path);
    // Text already in memory; the name stands in for the file in messages.
    static DataFile Parse(std::string_view text, std::string name);

    const std::string& Name() const;
    Node Root() const;

    // The members of objects that no reader has asked for so far (a misspelt "cameraX", a
    // field of an older format), as paths like "camera.cameraX", by name within each object; a
    // member of a member nobody read is not listed apart. Meaningful once every reader has run.
    std::vector<std::string> UnreadFields() const;

  private:
    explicit DataFile(std::shared_ptr<const Node::Document> document);

    std::shared_ptr<const Node::Document> _document;
};

}  // namespace slicefall
