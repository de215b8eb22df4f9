/*
 * Checks which addresses DesktopUrlOpener hands to a browser and what Open answers, first with
 * launchers passed in as functions, then with the default launch. For the latter, PATH is swapped
 * for a temporary folder whose script writes its arguments to a file, which the test polls for.
 * PATH belongs to the whole process, so the fixture saves it before each test and puts it back
 * after.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/DesktopUrlOpener.h"

namespace slicefall {
namespace {

namespace fs = std::filesystem;

TEST(UrlOpenerTest, OnlyWebAddressesReachTheBrowserUnchanged) {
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
        std::vector<std::string> launched;
        // This launcher always succeeds, so a false from Open can only be the opener's own
        // refusal.
        DesktopUrlOpener opener([&](const std::string& url) {
            launched.push_back(url);
            return true;
        });
        EXPECT_EQ(opener.Open(c.url), c.opens) << c.url;
        if (c.opens) {
            // One launch with the very same text: the upper-case scheme must arrive in upper case.
            EXPECT_EQ(launched, std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
        }
    }
}

TEST(UrlOpenerTest, ABrowserThatCannotStartIsAFailure) {
    EXPECT_FALSE(DesktopUrlOpener([](const std::string&) {
                     return false;
                 }).Open("https://slicefall.example/"));
    EXPECT_FALSE(DesktopUrlOpener(nullptr).Open("https://slicefall.example/"));
}

// The system's launch, with a stand-in for xdg-open on the search path that writes down the
// arguments it was started with.
class SystemBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("slicefall-browser-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "bin");
        fs::create_directories(folder / "empty");
        // The script writes a .part file and then renames it, so a reader that sees .args sees all
        // of it. It calls mv by full path because PATH holds only the test's folder.
        std::ofstream(folder / "bin" / "xdg-open")
            << "#!/bin/sh\n"
               "printf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && /bin/mv \"$0.part\" \"$0.args\"\n";
        fs::permissions(folder / "bin" / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
    }
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // What the stand-in wrote; it runs detached, so this waits for it (at most half a minute).
    std::string Arguments() const {
        const fs::path written = folder / "bin" / "xdg-open.args";
        for (int i = 0; i < 3000 && !fs::exists(written); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // If the wait ran out, the stream fails to open and the result is empty, which fails the
        // caller's comparison.
        std::ifstream in(written);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder;
    std::string savedPath;
};

TEST_F(SystemBrowserTest, TheAddressIsOneArgumentAndNoShellReadsIt) {
    ::setenv("PATH", (folder / "bin").c_str(), 1);
    // A shell reading any of this text would run touch and create the "ran" file.
    const std::string url =
        "https://slicefall.example/a;touch${IFS}" + (folder / "ran").string() + "&x=$(id)`id`'\"";
    ASSERT_TRUE(DesktopUrlOpener().Open(url));
    EXPECT_EQ(Arguments(), "1\n" + url + "\n");
    // Checked after Arguments has waited, so the script has already run.
    EXPECT_FALSE(fs::exists(folder / "ran"));
}

TEST_F(SystemBrowserTest, NoBrowserToStartIsAFailure) {
    ::setenv("PATH", (folder / "empty").c_str(), 1);
    EXPECT_FALSE(DesktopUrlOpener().Open("https://slicefall.example/"));
}

}  // namespace
}  // namespace slicefall
