/*
 * Checks the parsing of pointer scripts and their replay through the engine. Each line gives a
 * time, an event type and a position; parsing turns it into an Event or throws an error naming the
 * file and line. For the replay, the script is handed to the engine's input as a source, the
 * engine is stepped frame by frame, and the pointer state is recorded after each step for
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/scene/Engine.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using testing::kFrame;

using Type = InputScript::Event::Type;

std::vector<InputScript::Event> ParseText(const std::string& text) {
    std::istringstream in(text);
    // The name is used only in error messages; nothing is opened.
    return InputScript::Parse(in, "tap.txt");
}

TEST(InputScriptTest, ReadsEventsCommentsAndBlankLines) {
    // Covers tabs, leading spaces, a carriage return, a comment after an event and a last line
    // without a line break. Two events at time 1 are accepted and keep their order, since only an
    // earlier time is an error.
    const auto events = ParseText(
        "# a tap, then a drag\n"
        "\n"
        "0.5 down 100 200\n"
        "  0.55\tup 100.5 200   # trailing comment\r\n"
        "1 down 10 1900\n"
        "1 move 10 1500\n"
        "1.25 move -4 1e3\n"
        "2 up 10 1000");
    const std::vector<InputScript::Event> expected = {
        {0.5, Type::Down, {100, 200}},  {0.55, Type::Up, {100.5f, 200}},
        {1.0, Type::Down, {10, 1900}},  {1.0, Type::Move, {10, 1500}},
        {1.25, Type::Move, {-4, 1000}}, {2.0, Type::Up, {10, 1000}}};
    EXPECT_EQ(events, expected);
}

TEST(InputScriptTest, BadLineNamesFileAndLine) {
    struct Row {
        const char* line;
        const char* why;
    };
    for (const Row row : {Row{"0.5 down 100", "fields"}, Row{"0.5 down 1 2 3", "fields"},
                          Row{"soon down 1 2", "bad time"}, Row{"-1 down 1 2", "bad time"},
                          Row{"nan down 1 2", "bad time"}, Row{"0.5s down 1 2", "bad time"},
                          Row{"0.1 down 1 2", "earlier"}, Row{"0.5 press 1 2", "unknown event"},
                          Row{"0.5 Down 1 2", "unknown event"}, Row{"0.5 up 12px 2", "position"},
                          Row{"0.5 up 1 inf", "position"}}) {
        // The bad line is the third, so the count must include comments. The valid event at 0.2
        // before it is what makes the row at 0.1 fail as "earlier".
        const std::string text = "# header\n0.2 move 0 0\n" + std::string(row.line) + "\n";
        try {
            ParseText(text);
            ADD_FAILURE() << "accepted: " << row.line;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("tap.txt:3: ", 0), 0u) << message;
            EXPECT_NE(message.find(row.why), std::string::npos) << message;
        }
    }
}

TEST(InputScriptTest, LoadsAFileAndReportsAMissingOne) {
    const std::string path = ::testing::TempDir() + "/input_script_test.txt";
    {
        std::ofstream out(path);
        out << "0 down 1 2\n0.1 up 3 4\n";
    }
    EXPECT_EQ(InputScript::Load(path).size(), 2u);
    std::remove(path.c_str());
    try {
        InputScript::Load(path);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// Replayed through the engine's own frame by unscaled time, so a slowed game replays the same.
TEST(InputScriptTest, ReplaysByUnscaledTimeThroughTheEngine) {
    Engine engine;
    // At a quarter speed, 14 frames cover about 0.233 s of unscaled time but only 0.058 s of
    // scaled time, so a replay by scaled time would get no further than the press at 0.05.
    engine.GetTime().SetTimeScale(0.25f);
    auto script = std::make_unique<InputScript>(ParseText(
        "0 move 5 5\n0.05 down 10 20\n0.07 move 11 25\n0.1 up 12 30\n0.2 down 1 1\n0.2 up 2 2\n"));
    // Ownership moves to the input on the next line; this pointer stays usable only while the
    // engine keeps the source.
    InputScript* replay = script.get();
    engine.GetInput().AddSource(std::move(script));
    struct Seen {
        bool down, up, held;
        Vector2 position;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 14; ++i) {
        engine.Step(kFrame);
        const Input& input = engine.GetInput();
        seen.push_back(
            {input.PointerDown(), input.PointerUp(), input.PointerHeld(), input.PointerPosition()});
    }
    // Frame 3 (t = 0.05) presses, 5 (0.083 >= 0.07) moves, 6 releases, 12 (t = 0.2) taps.
    for (int i = 0; i < 14; ++i) {
        const int frame = i + 1;
        EXPECT_EQ(seen[i].down, frame == 3 || frame == 12) << frame;
        EXPECT_EQ(seen[i].up, frame == 6 || frame == 12) << frame;
        // In frame 12 the press and release both arrive, so both edges show while held is already
        // false.
        EXPECT_EQ(seen[i].held, frame >= 3 && frame < 6) << frame;
    }
    EXPECT_EQ(seen[0].position, (Vector2{5, 5}));
    // Index 3 is frame 4, at about 0.067 s: the move at 0.07 is not due, so the position of the
    // press remains.
    EXPECT_EQ(seen[3].position, (Vector2{10, 20}));
    EXPECT_EQ(seen[4].position, (Vector2{11, 25}));
    EXPECT_EQ(seen[5].position, (Vector2{12, 30}));
    EXPECT_EQ(seen[13].position, (Vector2{2, 2}));
    EXPECT_TRUE(replay->Finished());
}

}  // namespace
}  // namespace slicefall
