/*
 * Pins how text is made fit to show: control bytes and malformed UTF-8 turn into visible escapes,
 * while valid characters pass unchanged. The tests go from single strings, through the length
 * limit, to a Log that has to store and echo the escaped form.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "engine/core/Escaped.h"
#include "engine/core/Log.h"

namespace slicefall {
namespace {

TEST(EscapedTest, ControlsAndBrokenUtf8BecomeEscapesAndTheRestStays) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Money", "Money"},
        {"", ""},
        {"a\\x1b b", "a\\x1b b"},  // printable backslashes stay
        {"\x1b]0;owned\x07title", "\\x1b]0;owned\\x07title"},
        {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
        {"line\nbreak\r\ttab", "line\\nbreak\\r\\ttab"},
        {"nul\0byte"s, "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"\xc2\x9b[31m", "\\u009b[31m"},  // C1 CSI as UTF-8
        {"\xc2\x85next", "\\u0085next"},
        {"\x9b[31m", "\\x9b[31m"},  // C1 CSI as a lone byte
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\x8e", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\x8e"},
        {"\xc3", "\\xc3"},                             // cut short
        {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\xff\xfe", "\\xff\\xfe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Escaped(c.text), c.shown) << c.shown;
        // A second pass has to change nothing, so text escaped by a caller can go through the log
        // again without growing. This works because backslashes are left alone, at the price that
        // a typed \x1b and a real escape byte look the same.
        EXPECT_EQ(Escaped(Escaped(c.text)), c.shown) << "escaped twice: " << c.shown;
    }
}

TEST(EscapedTest, ALongTextIsCutBetweenCharactersAndSaysItsSize) {
    EXPECT_EQ(Escaped("short", 8), "short");
    // A text of exactly the limit stays whole. The dots and the size come on top of the limit when
    // something is cut.
    EXPECT_EQ(Escaped("exactly8", 8), "exactly8");
    EXPECT_EQ(Escaped("abcdefghij", 4), "abcd... (10 bytes)");
    // "é" is two bytes: cutting at 4 would split it.
    EXPECT_EQ(Escaped("abc\xc3\xa9xyz", 4), "abc... (8 bytes)");
    // The cut counts bytes of the text, not of its escapes.
    EXPECT_EQ(Escaped("\x1b\x1b\x1bzz", 3), "\\x1b\\x1b\\x1b... (5 bytes)");
}

TEST(EscapedTest, TheLogKeepsAndEchoesEscapedLines) {
    Log log;
    log.SetEcho(Log::Echo::Problems);
    std::ostringstream echoed;
    std::streambuf* const saved = std::cerr.rdbuf(echoed.rdbuf());
    log.Warning("Stored \"\x1b[2Jkey\nforged line\" is odd");
    // Restored before the checks: a failed ASSERT returns at once and would leave cerr writing to
    // a destroyed stream.
    std::cerr.rdbuf(saved);
    // The prefix and the closing newline belong to the echo alone. The newline inside the message
    // is escaped, so one warning stays one line.
    EXPECT_EQ(echoed.str(), "warning: Stored \"\\x1b[2Jkey\\nforged line\" is odd\n");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Stored \"\\x1b[2Jkey\\nforged line\" is odd");
}

}  // namespace
}  // namespace slicefall
