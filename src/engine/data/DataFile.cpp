/*
 * Turns JSON text into a shared, read-only document and gives out nodes that walk it by member
 * name or index. A node pairs a pointer into that document with the path that led there, so a
 * failed conversion can throw a DataError naming both the file and the place. A missing value is a
 * node with a null pointer, and the failure comes when something tries to use it. Lookups by name
 * are recorded in the document as they happen, and UnreadFields compares those records with the
 * parsed tree. Ask for it after all readers have finished, or fields still to be read are listed
 * too.
 */
#include "engine/data/DataFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "engine/core/Escaped.h"
#include "engine/data/RegularFile.h"

namespace slicefall {

struct DataFile::Node::Document {
    std::string name;
    nlohmann::json json;
    // What the readers asked for: members found by name, and values taken whole.
    mutable std::mutex mutex;
    // Both sets hold addresses of values inside json, so json must not be changed, copied over or
    // moved once nodes exist. They are mutable because nodes hold the document as const.
    mutable std::unordered_set<const nlohmann::json*> read;
    mutable std::unordered_set<const nlohmann::json*> readWhole;

    void MarkRead(const nlohmann::json* value, bool whole) const {
        std::lock_guard lock(mutex);
        (whole ? readWhole : read).insert(value);
    }
};

namespace {

[[noreturn]] void FailFile(const std::string& name, std::string_view problem) {
    std::string message = name;
    message += ": ";
    message += problem;
    // Names, keys and values in it come from the file: one line, escaped.
    throw DataError(Escaped(message));
}

// A number as an author would write it: whole numbers in full, others in the shortest form.
std::string NumberText(double number) {
    // Large enough for both forms: below 1e12 the whole number takes at most 13 characters with
    // its sign, and %g keeps six significant digits. A float bound of 0.1, widened to
    // 0.100000001..., prints as "0.1".
    char text[32];
    if (number == std::trunc(number) && std::fabs(number) < 1e12) {
        std::snprintf(text, sizeof text, "%.0f", number);
    } else {
        std::snprintf(text, sizeof text, "%g", number);
    }
    return text;
}

// The parser's messages open with a bracketed error code that means nothing to an author.
std::string ParserMessage(const nlohmann::json::exception& error) {
    std::string text = error.what();
    if (!text.empty() && text.front() == '[') {
        const std::size_t end = text.find("] ");
        if (end != std::string::npos) {
            text.erase(0, end + 2);
        }
    }
    return text;
}

}  // namespace

DataFile::Node::Node(std::shared_ptr<const Document> document, const nlohmann::json* value,
                     std::string path)
    : _document(std::move(document)), _value(value), _path(std::move(path)) {}

const std::string& DataFile::Node::FileName() const {
    return _document->name;
}

bool DataFile::Node::IsObject() const {
    return _value != nullptr && _value->is_object();
}

bool DataFile::Node::IsArray() const {
    return _value != nullptr && _value->is_array();
}

// Gives messages such as "levels.json: enemies[2].speed must be a number".
void DataFile::Node::Fail(std::string_view problem) const {
    std::string message = _path.empty() ? std::string("top level") : _path;
    message += ' ';
    message += problem;
    FailFile(_document->name, message);
}

const nlohmann::json& DataFile::Node::Existing() const {
    if (_value == nullptr) {
        Fail("is missing");
    }
    return *_value;
}

const DataFile::Node& DataFile::Node::RequireObject() const {
    if (!Existing().is_object()) {
        Fail("must be an object");
    }
    return *this;
}

const DataFile::Node& DataFile::Node::RequireArray() const {
    if (!Existing().is_array()) {
        Fail("must be an array");
    }
    return *this;
}

// A missing member is no error here, so callers can test for optional fields; this node itself
// must be an object. Marking covers the member alone, not what lies inside it.
DataFile::Node DataFile::Node::operator[](std::string_view name) const {
    const nlohmann::json& object = RequireObject().Existing();
    std::string path = _path.empty() ? std::string(name) : _path + "." + std::string(name);
    const auto found = object.find(name);
    const nlohmann::json* value = found == object.end() ? nullptr : &*found;
    if (value != nullptr) {
        _document->MarkRead(value, false);
    }
    return Node(_document, value, std::move(path));
}

// Leaves no read mark, so a field that is merely tested for still counts as unread.
bool DataFile::Node::Has(std::string_view name) const {
    return RequireObject().Existing().contains(name);
}

std::size_t DataFile::Node::Size() const {
    return RequireArray().Existing().size();
}

// An index past the end gives a missing node whose path still shows the index. Elements need no
// mark, since CollectUnread descends into arrays regardless.
DataFile::Node DataFile::Node::At(std::size_t index) const {
    const nlohmann::json& array = RequireArray().Existing();
    const nlohmann::json* value = index < array.size() ? &array[index] : nullptr;
    return Node(_document, value, _path + "[" + std::to_string(index) + "]");
}

DataFile::Node DataFile::Node::Object(std::string_view name) const {
    Node member = (*this)[name];
    member.RequireObject();
    return member;
}

DataFile::Node DataFile::Node::Array(std::string_view name) const {
    Node member = (*this)[name];
    member.RequireArray();
    return member;
}

double DataFile::Node::AsDouble() const {
    const nlohmann::json& value = Existing();
    if (!value.is_number()) {
        Fail("must be a number");
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        Fail("is out of range");
    }
    return number;
}

float DataFile::Node::AsFloat() const {
    const double number = AsDouble();
    // Anything below this narrows to a finite float (at most FLT_MAX); at or above it, to
    // infinity.
    constexpr double LIMIT = 0x1.ffffffp127;
    // The limit is halfway between FLT_MAX and 2^128; that tie rounds to infinity, hence the
    // strict comparison.
    if (!(std::fabs(number) < LIMIT)) {
        Fail("is out of range");
    }
    return static_cast<float>(number);
}

float DataFile::Node::AsFloatIn(float min, float max) const {
    const double number = AsDouble();
    // Compared as the float the game keeps, so that 0.1 as typed meets an end of 0.1.
    const bool fits = std::fabs(number) < 0x1.ffffffp127;
    // The 0 merely avoids narrowing a number that does not fit; the test below then fails before
    // looking at it. As doubles, a typed 0.1 would fall below a minimum of 0.1f, which is slightly
    // larger.
    const float value = fits ? static_cast<float>(number) : 0.0f;
    if (!fits || !(value >= min && value <= max)) {
        Fail("must be from " + NumberText(min) + " to " + NumberText(max) + ", is " +
             NumberText(number));
    }
    return value;
}

std::int64_t DataFile::Node::AsInt64() const {
    const nlohmann::json& value = Existing();
    // is_number_integer is also true for unsigned values, which the parser uses for integers
    // without a minus sign, so those are kept for the range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail("is out of range");
        }
        return static_cast<std::int64_t>(number);
    }
    // Reached by floating-point values too: 3.0 is refused although it is whole.
    Fail("must be an integer");
}

int DataFile::Node::AsInt() const {
    const std::int64_t number = AsInt64();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        Fail("is out of range");
    }
    return static_cast<int>(number);
}

bool DataFile::Node::AsBool() const {
    const nlohmann::json& value = Existing();
    if (!value.is_boolean()) {
        Fail("must be true or false");
    }
    return value.get<bool>();
}

std::string DataFile::Node::AsString() const {
    const nlohmann::json& value = Existing();
    if (!value.is_string()) {
        Fail("must be a string");
    }
    return value.get<std::string>();
}

const nlohmann::json& DataFile::Node::Json() const {
    const nlohmann::json& value = Existing();
    // The caller can now read anything below this value unobserved, so the whole subtree counts as
    // read.
    _document->MarkRead(&value, true);
    return value;
}

DataFile::DataFile(std::shared_ptr<const Node::Document> document)
    : _document(std::move(document)) {}

DataFile DataFile::Load(const std::filesystem::path& path) {
    const std::string name = path.string();
    if (const std::string problem = RegularFile::Problem(path, MAX_BYTES); !problem.empty()) {
        FailFile(name, problem);
    }
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        FailFile(name, "cannot be opened");
    }
    std::ostringstream contents;
    // An empty file leaves contents empty and is then refused by Parse as invalid JSON.
    contents << stream.rdbuf();
    if (stream.bad()) {
        FailFile(name, "cannot be read");
    }
    return Parse(contents.str(), name);
}

DataFile DataFile::Parse(std::string_view text, std::string name) {
    auto document = std::make_shared<Node::Document>();
    document->name = std::move(name);
    try {
        // Parser exceptions are turned into DataError, so callers handle one kind of failure for
        // bad files and bad values.
        document->json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Syntax errors, and numbers too large for a double, which the parser reports apart.
        FailFile(document->name, "is not valid JSON: " + ParserMessage(error));
    }
    return DataFile(std::move(document));
}

const std::string& DataFile::Name() const {
    return _document->name;
}

DataFile::Node DataFile::Root() const {
    return Node(_document, &_document->json, "");
}

namespace {

// With {"a": {"b": 1, "c": 2}}, reading a.b alone reports "a.c"; if a was not asked for either,
// just "a" is reported, without its members.
void CollectUnread(const nlohmann::json& value, const std::string& path,
                   const std::unordered_set<const nlohmann::json*>& read,
                   const std::unordered_set<const nlohmann::json*>& readWhole,
                   std::vector<std::string>& unread) {
    if (readWhole.count(&value) > 0) {
        return;
    }
    if (value.is_object()) {
        // The binding must refer to the stored member itself: a copy would have another address
        // and match nothing in the sets.
        for (const auto& [name, member] : value.items()) {
            const std::string memberPath = path.empty() ? name : path + "." + name;
            if (read.count(&member) == 0) {
                unread.push_back(memberPath);
            } else {
                CollectUnread(member, memberPath, read, readWhole, unread);
            }
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Plain elements such as numbers add nothing to the list; members of objects inside
            // the array do, as "enemies[2].speed".
            CollectUnread(value[i], path + "[" + std::to_string(i) + "]", read, readWhole, unread);
        }
    }
}

}  // namespace

std::vector<std::string> DataFile::UnreadFields() const {
    // Held for the whole walk, so marks from other threads wait. The mutex is not recursive:
    // nothing called from here may use MarkRead.
    std::lock_guard lock(_document->mutex);
    std::vector<std::string> unread;
    CollectUnread(_document->json, "", _document->read, _document->readWhole, unread);
    return unread;
}

}  // namespace slicefall
