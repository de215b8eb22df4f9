#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.h"

// Two players' games on one save in a folder both may write (a shared family folder, /tmp): the
// one whose save it is not may play it read-only or be refused, and either way must leave no
// file behind that keeps the save's owner out. Needs root, to play as two other users.
namespace {

namespace fs = std::filesystem;
using slicefall::testing::GameProcess;

const fs::path kGame = SLICEFALL_BINARY;
const fs::path kWork = SLICEFALL_TEST_WORK;
const fs::path kSetpriv = "/usr/bin/setpriv";

std::vector<std::string> Contents(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A short headless run as the given user; its exit status.
int PlayAs(int uid, const fs::path& save, const fs::path& log) {
    const std::string id = std::to_string(uid);
    GameProcess game(kSetpriv,
                     {"--reuid=" + id, "--regid=" + id, "--clear-groups", kGame.string(),
                      "--headless", "--frames", "60", "--save", save.string()},
                     log);
    const GameProcess::End end = game.Wait();
    return end.killed ? -1 : end.exitCode;
}

TEST(SharedFolder, AnotherUsersStartLeavesNothingThatLocksTheOwnerOut) {
    if (::geteuid() != 0 || !fs::exists(kSetpriv)) {
        GTEST_SKIP() << "needs root and setpriv to play as two users";
    }
    constexpr int kOwner = 65533;
    constexpr int kOther = 65534;
    const fs::path dir = kWork / "shared-folder";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
    const fs::path save = dir / "save.db";

    ASSERT_EQ(PlayAs(kOwner, save, kWork / "shared-owner.log"), 0);
    const std::vector<std::string> owned = Contents(dir);
    ASSERT_EQ(owned, std::vector<std::string>{"save.db"});

    // Readable to others: the other user plays it without keeping anything.
    EXPECT_EQ(PlayAs(kOther, save, kWork / "shared-reader.log"), 0);
    EXPECT_EQ(Contents(dir), owned) << "after the other user's read-only game";
    EXPECT_EQ(PlayAs(kOwner, save, kWork / "shared-owner.log"), 0)
        << "the owner was kept out; see " << (kWork / "shared-owner.log");

    // Private: the other user is refused at the start.
    ASSERT_EQ(::chmod(save.c_str(), 0600), 0);
    EXPECT_NE(PlayAs(kOther, save, kWork / "shared-refused.log"), 0);
    EXPECT_EQ(Contents(dir), owned) << "after the other user's refused start";
    EXPECT_EQ(PlayAs(kOwner, save, kWork / "shared-owner.log"), 0)
        << "the owner was kept out; see " << (kWork / "shared-owner.log");
    EXPECT_EQ(Contents(dir), owned);
}

}  // namespace
