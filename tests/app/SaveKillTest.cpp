#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The real game, killed with SIGKILL at random moments of a windowless bot run: each restart
// must find in its cutters and its 2x boost exactly what the save had committed, and the save
// must stay a sound database.
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kGame = SLICEFALL_BINARY;
const fs::path kWork = SLICEFALL_TEST_WORK;
const fs::path kLevel12Save = fs::path(SLICEFALL_TEST_DATA) / "level12-six-cutters.db";

// A run that a kill, not its length, ends.
constexpr const char* kForever = "1000000";

enum class End { Exited, Killed };

// Runs the game with `args` (no shell between), its output in `log`. With `killAfter` it is
// killed with SIGKILL then; a game that ended by itself before is reported as Exited.
End RunGame(const std::vector<std::string>& args, const fs::path& log,
            std::optional<std::chrono::milliseconds> killAfter, int& exitCode) {
    std::vector<char*> argv;
    std::string program = kGame.string();
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        throw std::runtime_error("cannot write " + log.string());
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out);
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out);
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("waitpid failed");
        }
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        return End::Killed;
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return End::Exited;
}

// What the save on disk holds, read the way SQLite recovers it after a crash.
struct Committed {
    std::string integrity;
    std::map<std::string, std::int64_t> ints;
    std::map<std::string, double> reals;

    std::int64_t Int(const std::string& key, std::int64_t absent) const {
        const auto found = ints.find(key);
        return found == ints.end() ? absent : found->second;
    }
    double Real(const std::string& key, double absent) const {
        const auto found = reals.find(key);
        return found == reals.end() ? absent : found->second;
    }
};

Committed ReadSave(const fs::path& save) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + save.string() + ": " + error);
    }
    Committed committed;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
        while (sqlite3_step(check) == SQLITE_ROW) {
            committed.integrity += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
    }
    sqlite3_finalize(check);
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            switch (sqlite3_column_type(rows, 1)) {
                case SQLITE_INTEGER:
                    committed.ints[key] = sqlite3_column_int64(rows, 1);
                    break;
                case SQLITE_FLOAT:
                    committed.reals[key] = sqlite3_column_double(rows, 1);
                    break;
                default:
                    break;
            }
        }
    } else {
        committed.integrity += std::string(" no prefs table: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return committed;
}

Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

// One frame on the save: what the game restored, as its summary tells.
Json StartOnce(const fs::path& dir, const fs::path& save) {
    const fs::path summary = dir / "restart.json";
    fs::remove(summary);
    int exitCode = 0;
    const End end = RunGame({"--headless", "--frames", "1", "--save", save.string(),
                             "--summary-json", summary.string()},
                            dir / "restart.log", std::nullopt, exitCode);
    if (end != End::Exited || exitCode != 0) {
        throw std::runtime_error("the restart failed; see " + (dir / "restart.log").string());
    }
    return ReadJson(summary);
}

fs::path FreshDir(const std::string& name) {
    const fs::path dir = kWork / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void CopySave(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write);
}

struct KillCase {
    const char* name;
    bool fromLevel12;
    std::uint32_t seed;
    int kills;
};

// Named in test output by its name alone.
void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(SaveKill, EachRestartFindsWhatTheSaveCommittedBeforeTheKill) {
    const KillCase& c = GetParam();
    const fs::path dir = FreshDir(c.name);
    const fs::path save = dir / "save.db";
    if (c.fromLevel12) {
        CopySave(kLevel12Save, save);
    }
    std::mt19937 random(c.seed);
    // Long enough for the bot to get past the first run's questions, short enough that the
    // whole suite stays well under a minute.
    std::uniform_int_distribution<int> delayMs(150, 900);
    int sawBalance = 0;
    int sawBoost = 0;
    for (int kill = 0; kill < c.kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const auto delay = std::chrono::milliseconds(delayMs(random));
        int exitCode = 0;
        const End end = RunGame(
            {"--headless", "--autoplay", "--seconds", kForever, "--seed",
             std::to_string(c.seed + static_cast<std::uint32_t>(kill)), "--save", save.string()},
            dir / "run.log", delay, exitCode);
        ASSERT_EQ(end, End::Killed)
            << "the run ended by itself (" << exitCode << "); see " << (dir / "run.log");

        const Committed committed = ReadSave(save);
        ASSERT_EQ(committed.integrity, "ok");
        const Json restored = StartOnce(dir, save);
        ASSERT_EQ(restored.at("scene"), "Main") << restored.dump();

        const double boost = committed.Real("EarningsBoostTimeLeft", 0.0);
        EXPECT_EQ(restored.at("earningsBoostTimeLeft").get<float>(), static_cast<float>(boost));
        sawBoost += boost > 0.0 ? 1 : 0;
        const std::int64_t active = committed.Int("ActiveCutterCount", 1);
        EXPECT_EQ(restored.at("activeCutterCount").get<std::int64_t>(), active);
        bool anyBalance = false;
        for (const Json& cutter : restored.at("cutters")) {
            const std::int64_t index = cutter.at("index").get<std::int64_t>();
            const std::int64_t stored = committed.Int("CutterBalance_" + std::to_string(index), 0);
            EXPECT_EQ(cutter.at("balance").get<std::int64_t>(), stored) << "cutter " << index;
            anyBalance = anyBalance || stored > 0;
        }
        sawBalance += anyBalance ? 1 : 0;
        EXPECT_EQ(ReadSave(save).integrity, "ok") << "after the restart";
    }
    // Kills that only ever met empty cutters and no boost would prove nothing.
    EXPECT_GT(sawBalance, 0) << "no kill came while coins waited in a cutter";
    EXPECT_GT(sawBoost, 0) << "no kill came while the 2x boost ran";
    std::cout << c.name << ": " << c.kills << " kills, " << sawBalance << " with coins waiting, "
              << sawBoost << " with the boost running\n";
}

// Six kills each, 24 in all: two fresh saves (the first run's questions and lessons included)
// and two copies of a well-played save with six cutters.
INSTANTIATE_TEST_SUITE_P(Runs, SaveKill,
                         ::testing::Values(KillCase{"fresh_a", false, 11, 6},
                                           KillCase{"fresh_b", false, 23, 6},
                                           KillCase{"level12_a", true, 37, 6},
                                           KillCase{"level12_b", true, 41, 6}),
                         [](const auto& run) { return std::string(run.param.name); });

TEST(OldSave, ASaveFromBeforeBalancesWereKeptStillLoadsWithEmptyCutters) {
    const fs::path dir = FreshDir("level12");
    const fs::path save = dir / "save.db";
    CopySave(kLevel12Save, save);
    ASSERT_EQ(ReadSave(save).integrity, "ok");
    const Json restored = StartOnce(dir, save);
    EXPECT_EQ(restored.at("scene"), "Main");
    EXPECT_EQ(restored.at("completedLevel"), 12);
    EXPECT_EQ(restored.at("activeCutterCount"), 6);
    EXPECT_EQ(restored.at("earningsBoostTimeLeft"), 0);
    const Json& cutters = restored.at("cutters");
    int active = 0;
    for (const Json& cutter : cutters) {
        EXPECT_EQ(cutter.at("balance"), 0) << cutter.dump();
        active += cutter.at("active").get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(active, 6);
}

}  // namespace
