/*
 * Parses small JSON texts, reads fields through nodes and checks both the values and the exact
 * wording of the errors. A text becomes a DataFile, its root Node leads to child nodes by key or
 * index, and a typed read at the end either gives a value or throws a DataError that names the
 * source, the path and the problem. The tests run those failing reads through one helper, so that
 * a message can be compared as a plain string. Later tests cover fields left unread, text that
 * does not parse, and loading from disk.
 */
#include "engine/data/DataFile.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace slicefall {
namespace {

using Node = DataFile::Node;

// Runs the read and returns the text of its DataError. A read that succeeds gives "(no error)",
// which matches none of the expected messages, so a missing failure shows up as a plain string
// mismatch. Other exception types pass through and fail the test.
std::string FailureOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const DataError& error) {
        return error.what();
    }
    return "(no error)";
}

// The numbers sit on the edges of the types: 3000000000 is above the 32-bit maximum of 2147483647,
// and 1e39 fits a double but not a float. In this raw string the \n of the last key is a JSON
// escape, so the parsed key holds a real line break.
const char* const SAMPLE = R"({
  "name": "blade", "count": 3, "negative": -4, "ratio": 1.5, "whole": 2, "flag": true,
  "big": 3000000000, "huge": 1e39, "max": 3.4028235e+38, "nothing": null,
  "list": [ { "inner": { "text": "x" } }, 7 ],
  "odd\nkey": "v"
})";

TEST(DataFileTest, ReadsTypedFields) {
    const Node root = DataFile::Parse(SAMPLE, "sample.json").Root();
    EXPECT_EQ(root.String("name"), "blade");
    EXPECT_EQ(root.Int("count"), 3);
    EXPECT_EQ(root.Int("negative"), -4);
    EXPECT_EQ(root.Float("ratio"), 1.5f);
    EXPECT_EQ(root.Float("whole"), 2.0f);
    // Read as a double, 3.4028235e+38 lies slightly above FLT_MAX and only rounds to it when
    // narrowed, so a range check on the double alone would refuse it.
    EXPECT_EQ(root.Float("max"), FLT_MAX);
    EXPECT_EQ(root.Double("huge"), 1e39);
    EXPECT_TRUE(root.Bool("flag"));
    EXPECT_EQ(root["list"].At(0)["inner"].String("text"), "x");
    EXPECT_EQ(root.Array("list").Size(), 2u);
    EXPECT_EQ(root.Array("list").At(1).AsInt(), 7);
    // A key whose value is null counts as present; Has asks about the key, not the value.
    EXPECT_TRUE(root.Has("nothing"));
    EXPECT_FALSE(root.Has("absent"));
    // Indexing an absent key does not throw. It gives a node that does not exist, and the error
    // comes when something is read from it or looked up below it.
    EXPECT_FALSE(root["absent"].Exists());
}

TEST(DataFileTest, NamesTheFileTheFieldAndTheProblemOnOneLine) {
    const DataFile file = DataFile::Parse(SAMPLE, "sample.json");
    const Node root = file.Root();
    const struct {
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {[&] { root.Int("absent"); }, "sample.json: absent is missing"},
        {[&] { root.Float("name"); }, "sample.json: name must be a number"},
        {[&] { root.Float("flag"); }, "sample.json: flag must be a number"},
        {[&] { root.Float("nothing"); }, "sample.json: nothing must be a number"},
        {[&] { root.Float("huge"); }, "sample.json: huge is out of range"},
        {[&] { root.Int("ratio"); }, "sample.json: ratio must be an integer"},
        {[&] { root.Int("big"); }, "sample.json: big is out of range"},
        {[&] { root.Bool("count"); }, "sample.json: count must be true or false"},
        {[&] { root.String("count"); }, "sample.json: count must be a string"},
        {[&] { root.Object("list"); }, "sample.json: list must be an object"},
        {[&] { root.Array("name"); }, "sample.json: name must be an array"},
        {[&] { root["count"]["x"]; }, "sample.json: count must be an object"},
        {[&] { root["count"].Size(); }, "sample.json: count must be an array"},
        {[&] { root["absent"]["x"]; }, "sample.json: absent is missing"},
        {[&] { root.Array("list").At(2).AsInt(); }, "sample.json: list[2] is missing"},
        {[&] { root["list"].At(0)["inner"].Int("text"); },
         "sample.json: list[0].inner.text must be an integer"},
        {[&] { root["list"].At(1).Object("inner"); }, "sample.json: list[1] must be an object"},
        {[&] { root.Int("odd\nkey"); }, "sample.json: odd\\nkey must be an integer"},
        {[&] { root["odd\nkey"].Fail("\"\x1b[2J\" is not one of x, y"); },
         "sample.json: odd\\nkey \"\\x1b[2J\" is not one of x, y"},
        {[&] { root["list"].At(0).Fail("is not wanted"); }, "sample.json: list[0] is not wanted"},
        {[&] { DataFile::Parse("[1]", "list.json").Root()["a"]; },
         "list.json: top level must be an object"},
    };
    for (const auto& c : cases) {
        // The whole message is compared, so the path format is fixed here too: dots between keys,
        // brackets for indexes, and control characters escaped to keep it on one line.
        EXPECT_EQ(FailureOf(c.read), c.message);
    }
}

TEST(DataFileTest, ARangedFloatNamesItsRangeAndWhatItIs) {
    const Node root =
        DataFile::Parse(R"({"x": -2147483648, "y": 0.25, "z": 1e30, "w": 5})", "r.json").Root();
    EXPECT_EQ(root.FloatIn("y", 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(root.FloatIn("w", 5.0f, 5.0f), 5.0f);  // ends included
    // The double 0.1 is a little below the float 0.1f, about 0.1000000015. The value has to be
    // narrowed before it is compared, or a field equal to its own lower bound would be refused.
    EXPECT_EQ(DataFile::Parse(R"({"v": 0.1})", "t.json").Root().FloatIn("v", 0.1f, 1.0f), 0.1f);
    EXPECT_EQ(FailureOf([&] { root.FloatIn("x", -1000.0f, 1000.0f); }),
              "r.json: x must be from -1000 to 1000, is -2147483648");
    // 1e30 is a valid float, so the range message applies and not "is out of range". The bound
    // prints as 0.1, without the digits a widened float would show.
    EXPECT_EQ(FailureOf([&] { root.FloatIn("z", 0.1f, 2000.0f); }),
              "r.json: z must be from 0.1 to 2000, is 1e+30");
    EXPECT_EQ(FailureOf([&] { root.FloatIn("y", 0.5f, 1.0f); }),
              "r.json: y must be from 0.5 to 1, is 0.25");
}

TEST(DataFileTest, NamesTheFieldsNoReaderAskedFor) {
    const DataFile file = DataFile::Parse(R"({
      "camera": {"position": [0, 7.5], "cameraX": 3},
      "zones": [{"size": [1, 2], "sise": [1, 1]}, {"size": [3, 4]}],
      "sounds": {"cut": {"any": 1}},
      "old": {"deep": {"deeper": 1}}
    })",
                                          "u.json");
    const Node root = file.Root();
    // Only the first element is read, yet position[1] is not in the expected list: asking for an
    // array is enough to count it as read.
    root["camera"]["position"].At(0).AsFloat();
    for (std::size_t i = 0; i < root["zones"].Size(); ++i) {
        root["zones"].At(i)["size"].Size();
    }
    root["sounds"].Json();         // read whole by its own code
    EXPECT_TRUE(root.Has("old"));  // asking whether it is there reads nothing
    // The list comes in key order, with "old" before "zones" although the text has them the other
    // way round. An unread object is named once, without the fields inside it.
    EXPECT_EQ(file.UnreadFields(),
              (std::vector<std::string>{"camera.cameraX", "old", "zones[0].sise"}));
}

TEST(DataFileTest, ReportsTextThatIsNotJson) {
    const std::string message =
        FailureOf([] { DataFile::Parse("{\n  \"a\": 1,\n}", "broken.json"); });
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(message.rfind("broken.json: is not valid JSON: ", 0), 0u) << message;
    EXPECT_NE(message.find("line 3"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    // The JSON library puts its own exception tag in front of its text; the tag must not reach the
    // reader of the message.
    EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
    // 1e400 is beyond even a double, so the parse itself fails and no field is ever reached.
    EXPECT_EQ(FailureOf([] { DataFile::Parse(R"({"a":1e400})", "far.json"); }),
              "far.json: is not valid JSON: number overflow parsing '1e400'");
}

TEST(DataFileTest, LoadsAFileAndNamesItInMessages) {
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / "datafile_test_sample.json";
    {
        // The inner scope closes the stream, so the text is on disk before the file is loaded.
        std::ofstream out(path, std::ios::binary);
        out << SAMPLE;
    }
    std::optional<Node> root;
    {
        // Nodes keep the document alive after the file object is gone.
        const DataFile file = DataFile::Load(path);
        EXPECT_EQ(file.Name(), path.string());
        root = file.Root();
    }
    EXPECT_EQ(root->Int("count"), 3);
    EXPECT_EQ(FailureOf([&] { root->Int("name"); }), path.string() + ": name must be an integer");
    std::filesystem::remove(path);

    const std::filesystem::path absent = path.parent_path() / "datafile_test_absent.json";
    EXPECT_EQ(FailureOf([&] { DataFile::Load(absent); }), absent.string() + ": cannot be opened");
    // A directory exists but cannot be read as a file, and it gets the same message as an absent
    // path.
    EXPECT_EQ(FailureOf([&] { DataFile::Load(path.parent_path()); }),
              path.parent_path().string() + ": cannot be opened");
}

}  // namespace
}  // namespace slicefall
