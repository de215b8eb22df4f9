#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/desktop/UrlOpener.h"

namespace slicefall {
namespace {

TEST(UrlOpenerTest, OnlyWebAddressesReachTheOpenerAsOneArgument) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://slicefall.example/privacy", true},
        {"http://slicefall.example/privacy?lang=en&x=1", true},
        {"HTTPS://slicefall.example/", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"slicefall.example/privacy", false},
        {"https://slicefall.example/a b", false},
        {"https://slicefall.example/;rm -rf ~", false},
        {"https://slicefall.example/\n--version", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> programs;
        std::vector<std::vector<std::string>> calls;
        const bool opened = UrlOpener::Open(
            c.url, [&](const std::string& program, const std::vector<std::string>& args) {
                programs.push_back(program);
                calls.push_back(args);
                return true;
            });
        EXPECT_EQ(opened, c.opens) << c.url;
        if (c.opens) {
            ASSERT_EQ(calls.size(), 1u) << c.url;
            EXPECT_EQ(programs[0], "xdg-open");
            EXPECT_EQ(calls[0], std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(calls.empty()) << c.url;
        }
    }
}

TEST(UrlOpenerTest, AnOpenerThatCannotStartIsAFailure) {
    EXPECT_FALSE(
        UrlOpener::Open("https://slicefall.example/",
                        [](const std::string&, const std::vector<std::string>&) { return false; }));
}

TEST(UrlOpenerTest, SpawnReportsWhetherTheProgramCouldBeExecuted) {
    EXPECT_TRUE(UrlOpener::Spawn("true", {"one argument; not; a shell"}));
    EXPECT_FALSE(UrlOpener::Spawn("slicefall-no-such-program", {}));
}

}  // namespace
}  // namespace slicefall
