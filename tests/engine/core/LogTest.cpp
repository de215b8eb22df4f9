/*
 * Checks that the echo setting decides only what reaches stderr, while the log itself keeps all
 * three lines at each setting.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "engine/core/Log.h"

namespace slicefall {
namespace {

// What the log echoes to stderr while one info, warning and error line are written.
std::string EchoOf(Log& log) {
    std::ostringstream echoed;
    // The stream is shared by the whole process, so its own buffer must be put back before the
    // local one is destroyed.
    std::streambuf* const saved = std::cerr.rdbuf(echoed.rdbuf());
    log.Info("Clicked");
    log.Warning("disk slow");
    log.Error("disk gone");
    std::cerr.rdbuf(saved);
    return echoed.str();
}

TEST(LogTest, EchoShowsWhatItIsSetToAndKeepsEveryLine) {
    const struct {
        Log::Echo echo;
        const char* shown;
    } cases[] = {
        {Log::Echo::None, ""},
        {Log::Echo::Problems, "warning: disk slow\nerror: disk gone\n"},
        {Log::Echo::Everything, "Clicked\nwarning: disk slow\nerror: disk gone\n"},
    };
    for (const auto& c : cases) {
        Log log;
        log.SetEcho(c.echo);
        EXPECT_EQ(EchoOf(log), c.shown) << static_cast<int>(c.echo);
        // Asserted rather than expected, because the next check indexes the first line.
        ASSERT_EQ(log.Lines().size(), 3u);
        EXPECT_EQ(log.Lines()[0].level, Log::Level::Info);
        EXPECT_TRUE(log.Contains("Clicked"));
    }
}

}  // namespace
}  // namespace slicefall
