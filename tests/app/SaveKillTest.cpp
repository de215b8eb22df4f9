#include <signal.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "IntegrityCheck.h"

// The real game, killed with SIGKILL at random moments of a windowless bot run: each restart
// must find in its cutters and its 2x boost exactly what the save had committed, and the save
// must stay a sound database. The game prints every frame's changes to the save as it hands
// them to its writer; the file must hold exactly the state after one of those frames, and
// none older than the last frame told a commit interval (and a margin) before the kill.
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using slicefall::testing::GameProcess;
using slicefall::testing::IntegrityCheck;

const fs::path kGame = SLICEFALL_BINARY;
const fs::path kWork = SLICEFALL_TEST_WORK;
const fs::path kLevel12Save = fs::path(SLICEFALL_TEST_DATA) / "level12-six-cutters.db";

// A run that a kill, not its length, ends.
constexpr const char* kForever = "1000000";

// A run's commit interval, and what a commit itself may take on a busy machine.
constexpr auto kCommitInterval = std::chrono::milliseconds(250);
constexpr auto kCommitMargin = std::chrono::milliseconds(100);
// A kill's wait for its moment, and the least time it then lets pass: long enough for frames
// to be due on disk, and short enough after the boost's start to meet it running.
constexpr auto kMomentTimeout = std::chrono::seconds(30);
constexpr auto kEarliestKill = std::chrono::milliseconds(400);
constexpr auto kEarliestBoostKill = std::chrono::milliseconds(150);

// A stored value as one comparable text: its kind number, then the value. Floats go through
// float, the width the game keeps them in; SQLite keeps a NaN as NULL.
std::string FloatText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(static_cast<float>(value)));
    return text;
}

// What the save on disk holds, read the way SQLite recovers it after a crash.
struct Committed {
    std::string integrity;
    std::map<std::string, std::int64_t> ints;
    std::map<std::string, double> reals;
    // Every row, as key -> kind and value (see FloatText).
    std::map<std::string, std::string> rows;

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
    Committed committed;
    if (!fs::exists(save)) {
        committed.integrity = "ok";  // nothing written yet
        return committed;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + save.string() + ": " + error);
    }
    committed.integrity = IntegrityCheck(db);
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            std::string value = std::to_string(sqlite3_column_int64(rows, 1)) + ":";
            switch (sqlite3_column_type(rows, 2)) {
                case SQLITE_INTEGER:
                    committed.ints[key] = sqlite3_column_int64(rows, 2);
                    value += std::to_string(committed.ints[key]);
                    break;
                case SQLITE_FLOAT:
                    committed.reals[key] = sqlite3_column_double(rows, 2);
                    value += FloatText(committed.reals[key]);
                    break;
                case SQLITE_NULL:
                    value += "nan";
                    break;
                default:
                    value += reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
                    break;
            }
            committed.rows[key] = std::move(value);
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
    GameProcess game(kGame,
                     {"--headless", "--frames", "1", "--save", save.string(), "--summary-json",
                      summary.string()},
                     dir / "restart.log");
    const GameProcess::End end = game.Wait();
    if (end.killed || end.exitCode != 0) {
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

using State = std::map<std::string, std::string>;

// One frame's changes as the game printed them, applied to the state before it.
void Apply(const Json& frame, State& state) {
    if (frame.at("clear").get<bool>()) {
        state.clear();
    }
    for (const auto& [key, change] : frame.at("set").items()) {
        const int kind = change.at(0).get<int>();
        const Json& value = change.at(1);
        std::string text = std::to_string(kind) + ":";
        if (kind == 1 && value.is_string()) {
            const std::string& word = value.get_ref<const std::string&>();
            text += word == "nan" ? "nan" : FloatText(word == "inf" ? HUGE_VAL : -HUGE_VAL);
        } else if (kind == 1) {
            text += FloatText(value.get<double>());
        } else if (value.is_string()) {
            text += value.get<std::string>();
        } else {
            text += std::to_string(value.get<std::int64_t>());
        }
        state[key] = std::move(text);
    }
    for (const Json& key : frame.at("delete")) {
        state.erase(key.get<std::string>());
    }
}

std::string Differences(const State& file, const State& frame) {
    std::string text;
    for (const auto& [key, value] : frame) {
        const auto found = file.find(key);
        if (found == file.end() || found->second != value) {
            text += "\n  " + key + ": frame " + value + ", file " +
                    (found == file.end() ? "(none)" : found->second);
        }
    }
    for (const auto& [key, value] : file) {
        if (frame.find(key) == frame.end()) {
            text += "\n  " + key + ": frame (none), file " + value;
        }
    }
    return text;
}

// Where the file stands among the frames a killed run told: the last frame whose whole state
// it holds (0: the state before the run), and the last frame told early enough before the
// kill that it must be there.
struct Standing {
    std::optional<std::size_t> held;
    std::size_t mustHave = 0;
    std::size_t told = 0;
    // How long before the kill the first frame missing from the file was told.
    std::chrono::milliseconds missingFor{0};
    State mustHaveState;
};

Standing Locate(const State& before, const std::vector<GameProcess::Line>& lines,
                GameProcess::Clock::time_point killedAt, const State& file) {
    Standing standing;
    standing.told = lines.size();
    standing.mustHaveState = before;
    State state = before;
    if (state == file) {
        standing.held = 0;
    }
    const auto deadline = killedAt - (kCommitInterval + kCommitMargin);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Apply(Json::parse(lines[i].text), state);
        if (state == file) {
            standing.held = i + 1;
        }
        if (lines[i].arrived <= deadline) {
            standing.mustHave = i + 1;
            standing.mustHaveState = state;
        }
    }
    if (standing.held && *standing.held < lines.size()) {
        standing.missingFor = std::chrono::duration_cast<std::chrono::milliseconds>(
            killedAt - lines[*standing.held].arrived);
    }
    return standing;
}

// What a kill waits for before its random delay.
enum class Moment { PastTheQuestions, CoinsWaiting, BoostRunning };

std::string MomentName(Moment moment) {
    switch (moment) {
        case Moment::PastTheQuestions:
            return "the consent answer";
        case Moment::CoinsWaiting:
            return "coins waiting";
        case Moment::BoostRunning:
            return "the boost";
    }
    return "?";
}

// Follows the traced frames (on the game's reading thread) until the state holds the moment.
class MomentWatch {
  public:
    MomentWatch(Moment moment, State state) : _moment(moment), _state(std::move(state)) {
        _reached = Holds();
    }
    void See(const std::string& frame) {
        std::lock_guard lock(_mutex);
        if (_reached) {
            return;
        }
        Apply(Json::parse(frame), _state);
        if (Holds()) {
            _reached = true;
            _changed.notify_all();
        }
    }
    void Wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(_mutex);
        _changed.wait_for(lock, timeout, [this] { return _reached; });
    }

  private:
    // Values are kept as "<kind>:<text>".
    static double Number(const std::string& value) {
        return std::strtod(value.c_str() + value.find(':') + 1, nullptr);
    }
    bool Holds() const {
        for (const auto& [key, value] : _state) {
            const bool matches = (_moment == Moment::PastTheQuestions && key == "ConsentActive") ||
                                 (_moment == Moment::CoinsWaiting &&
                                  key.starts_with("CutterBalance_") && Number(value) > 0) ||
                                 (_moment == Moment::BoostRunning &&
                                  key == "EarningsBoostTimeLeft" && Number(value) > 0);
            if (matches) {
                return true;
            }
        }
        return false;
    }

    const Moment _moment;
    State _state;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _reached = false;
};

struct KillCase {
    const char* name;
    bool fromLevel12;
    std::uint32_t seed;
    int kills;
    int longestRunMs = 900;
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
    // Each kill first waits for a moment worth cutting short, told by the game's own trace
    // (the bot past the first run's questions, coins waiting in a cutter, the 2x boost
    // running), then a random while more; so what the kills meet does not hang on how fast
    // this machine runs the game.
    std::uniform_int_distribution<int> delayMs(0, c.longestRunMs);
    int sawBalance = 0;
    int sawBoost = 0;
    int provedSomething = 0;
    std::chrono::milliseconds longestMissing{0};
    for (int kill = 0; kill < c.kills; ++kill) {
        const auto delay = std::chrono::milliseconds(delayMs(random));
        const Moment moment = static_cast<Moment>(kill % 3);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + MomentName(moment) + " and " +
                     std::to_string(delay.count()) + " ms");
        const Committed before = ReadSave(save);
        ASSERT_EQ(before.integrity, "ok");
        MomentWatch watch(moment, before.rows);
        GameProcess game(
            kGame,
            {"--headless", "--autoplay", "--seconds", kForever, "--seed",
             std::to_string(c.seed + static_cast<std::uint32_t>(kill)), "--save", save.string(),
             "--trace-save"},
            dir / "run.log",
            [&watch](const GameProcess&, const GameProcess::Line& line) { watch.See(line.text); });
        // A moment that never comes (the bot bought no boost) still ends in a kill; the counts
        // below then tell.
        watch.Wait(kMomentTimeout);
        // The boost runs down in a second or two of this machine's time; kill well inside it.
        std::this_thread::sleep_for(moment == Moment::BoostRunning ? kEarliestBoostKill + delay / 3
                                                                   : kEarliestKill + delay);
        const GameProcess::Clock::time_point killedAt = game.Kill();
        const GameProcess::End end = game.Wait();
        ASSERT_TRUE(end.killed) << "the run ended by itself (" << end.exitCode << "); see "
                                << (dir / "run.log");

        const Committed committed = ReadSave(save);
        ASSERT_EQ(committed.integrity, "ok");
        const Standing standing = Locate(before.rows, game.Lines(), killedAt, committed.rows);
        ASSERT_TRUE(standing.held)
            << "the file holds no frame's whole state; against the last frame that had to be "
               "there ("
            << standing.mustHave << " of " << standing.told
            << "):" << Differences(committed.rows, standing.mustHaveState);
        EXPECT_GE(*standing.held, standing.mustHave)
            << "the file holds frame " << *standing.held << " of " << standing.told
            << ", but frames up to " << standing.mustHave << " were handed to the save "
            << (kCommitInterval + kCommitMargin).count() << " ms or more before the kill";
        provedSomething += standing.mustHave > 0 ? 1 : 0;
        longestMissing = std::max(longestMissing, standing.missingFor);

        const Json restored = StartOnce(dir, save);
        // Main once the consent answer is on disk; before it, the question comes again.
        const bool answered = committed.ints.count("ConsentActive") > 0;
        ASSERT_EQ(restored.at("scene"), answered ? "Main" : "Startup") << restored.dump();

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
    // Kills too early for any frame to be due on disk prove nothing of the writer.
    EXPECT_GE(provedSomething, std::max(1, c.kills / 4));
    std::cout << c.name << ": " << c.kills << " kills, " << sawBalance << " with coins waiting, "
              << sawBoost << " with the boost running, " << provedSomething
              << " with frames due on disk; the oldest frame missing after a kill had been told "
              << longestMissing.count() << " ms before it\n";
}

// Six kills each, 24 in all: two fresh saves (the first run's questions and lessons included)
// and two copies of a well-played save with six cutters.
INSTANTIATE_TEST_SUITE_P(Runs, SaveKill,
                         ::testing::Values(KillCase{"fresh_a", false, 11, 6},
                                           KillCase{"fresh_b", false, 23, 6},
                                           KillCase{"level12_a", true, 37, 6},
                                           KillCase{"level12_b", true, 41, 6}),
                         [](const auto& run) { return std::string(run.param.name); });

// The soak: 26 kills each, 104 in all, from runs up to 1.5 s long.
INSTANTIATE_TEST_SUITE_P(Soak, SaveKill,
                         ::testing::Values(KillCase{"soak_fresh_a", false, 101, 26, 1500},
                                           KillCase{"soak_fresh_b", false, 103, 26, 1500},
                                           KillCase{"soak_level12_a", true, 107, 26, 1500},
                                           KillCase{"soak_level12_b", true, 109, 26, 1500}),
                         [](const auto& run) { return std::string(run.param.name); });

// A signal that asks the game to stop (a logout, Ctrl-C, a service stopping) ends a headless run
// cleanly: the save holds the last frame the game told, and the status is the one a shell gives
// a run that signal ended.
class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, EndsAHeadlessRunWithItsLastFrameSaved) {
    const int signal = GetParam();
    const fs::path dir = FreshDir(std::string("signal-") + sigabbrev_np(signal));
    const fs::path save = dir / "save.db";
    CopySave(kLevel12Save, save);
    const Committed before = ReadSave(save);
    MomentWatch watch(Moment::CoinsWaiting, before.rows);
    GameProcess game(
        kGame,
        {"--headless", "--autoplay", "--seconds", kForever, "--seed", "5", "--save", save.string(),
         "--trace-save", "--summary-json", (dir / "summary.json").string()},
        dir / "run.log", [&watch](const GameProcess&, const GameProcess::Line& line) {
            if (line.text.starts_with("{\"clear\"")) {
                watch.See(line.text);
            }
        });
    watch.Wait(kMomentTimeout);
    // Well inside a commit interval of the last commit, so a kill would lose frames.
    std::this_thread::sleep_for(kEarliestKill);
    ASSERT_EQ(::kill(game.Pid(), signal), 0);
    const GameProcess::End end = game.Wait();
    ASSERT_FALSE(end.killed) << "see " << (dir / "run.log");
    EXPECT_EQ(end.exitCode, 128 + signal);

    std::vector<GameProcess::Line> frames = game.Lines();
    ASSERT_FALSE(frames.empty());
    State last = before.rows;
    for (const GameProcess::Line& frame : frames) {
        Apply(Json::parse(frame.text), last);
    }
    const Committed committed = ReadSave(save);
    ASSERT_EQ(committed.integrity, "ok");
    EXPECT_EQ(committed.rows, last) << "against the last of " << frames.size()
                                    << " frames:" << Differences(committed.rows, last);
    // The summary of the frames played is written too.
    EXPECT_EQ(ReadJson(dir / "summary.json").at("scene"), "Main");
    std::ifstream log(dir / "run.log");
    const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find(std::string("stopped by SIG") + sigabbrev_np(signal) + " after "),
              std::string::npos)
        << said;
}

INSTANTIATE_TEST_SUITE_P(Each, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& run) { return std::string(sigabbrev_np(run.param)); });

// The save's folder deleted while the game plays (a profile cleaned, a sync gone wrong): the
// game writes the save again at its path, says so, and ends with its last frame there.
TEST(DeletedSave, AFolderRemovedMidRunIsWrittenAgainWithTheLastFrame) {
    const fs::path dir = FreshDir("deleted-folder");
    const fs::path save = dir / "profile" / "save.db";
    fs::create_directories(save.parent_path());
    CopySave(kLevel12Save, save);
    const Committed before = ReadSave(save);
    MomentWatch watch(Moment::CoinsWaiting, before.rows);
    GameProcess game(
        kGame,
        {"--headless", "--autoplay", "--seconds", kForever, "--seed", "9", "--save", save.string(),
         "--trace-save", "--summary-json", (dir / "summary.json").string()},
        dir / "run.log",
        [&watch](const GameProcess&, const GameProcess::Line& line) { watch.See(line.text); });
    watch.Wait(kMomentTimeout);
    fs::remove_all(save.parent_path());
    // Long enough for the game's look each second to find it gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(::kill(game.Pid(), SIGTERM), 0);
    const GameProcess::End end = game.Wait();
    ASSERT_FALSE(end.killed);
    EXPECT_EQ(end.exitCode, 128 + SIGTERM);

    State last = before.rows;
    for (const GameProcess::Line& frame : game.Lines()) {
        Apply(Json::parse(frame.text), last);
    }
    ASSERT_TRUE(fs::exists(save)) << "the save was not written again";
    const Committed committed = ReadSave(save);
    ASSERT_EQ(committed.integrity, "ok");
    EXPECT_EQ(committed.rows, last) << Differences(committed.rows, last);
    std::ifstream log(dir / "run.log");
    const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("was deleted while the game ran; wrote it again there"), std::string::npos)
        << said;
}

#ifdef SLICEFALL_XVFB_RUN
// A window closes the same way when its terminal goes (SIGHUP). The game runs under a virtual
// display; the shell between prints the game's process id, and its status once it ends.
TEST(StopSignalInAWindow, HangUpClosesTheWindowWithItsLastFrameSaved) {
    const fs::path dir = FreshDir("signal-window");
    const fs::path save = dir / "save.db";
    CopySave(kLevel12Save, save);
    const Committed before = ReadSave(save);
    MomentWatch watch(Moment::CoinsWaiting, before.rows);
    // SDL's window brings in libraries whose memory at exit is theirs, not the game's.
    GameProcess game(
        SLICEFALL_XVFB_RUN,
        {"-a", "-s", "-screen 0 1080x1920x24", "sh", "-c",
         "ASAN_OPTIONS=detect_leaks=0 \"$0\" \"$@\" & game=$!; echo pid $game; "
         "wait $game; echo status $?",
         kGame.string(), "--autoplay", "--seconds", "600", "--save", save.string(), "--trace-save"},
        dir / "run.log", [&watch](const GameProcess&, const GameProcess::Line& line) {
            if (line.text.starts_with("{")) {
                watch.See(line.text);
            }
        });
    watch.Wait(kMomentTimeout);
    std::vector<GameProcess::Line> lines = game.Lines();
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(lines.front().text.starts_with("pid ")) << lines.front().text;
    const pid_t pid = std::stoi(lines.front().text.substr(4));
    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    game.Wait();
    // The game's own status: xvfb-run's may tell of its clean-up instead.
    lines = game.Lines();
    ASSERT_TRUE(lines.back().text.starts_with("status ")) << lines.back().text;
    EXPECT_EQ(lines.back().text, "status " + std::to_string(128 + SIGHUP))
        << "see " << (dir / "run.log");
    lines.pop_back();
    State last = before.rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Apply(Json::parse(lines[i].text), last);
    }
    ASSERT_GT(lines.size(), 2u) << "no frame changed the save";
    const Committed committed = ReadSave(save);
    ASSERT_EQ(committed.integrity, "ok");
    EXPECT_EQ(committed.rows, last) << "against the last of " << lines.size() - 1
                                    << " frames:" << Differences(committed.rows, last);
    // xvfb-run gives 129 for a game SIGHUP killed too; only the game's own line tells them apart.
    std::ifstream log(dir / "run.log");
    const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("slicefall: stopped by SIGHUP after "), std::string::npos) << said;
}
#endif

// The value a traced frame set for key, if it set one.
std::optional<std::int64_t> TracedInt(const std::string& line, const std::string& key) {
    const Json frame = Json::parse(line, nullptr, false);
    if (frame.is_discarded() || !frame.contains("set") || !frame.at("set").contains(key)) {
        return std::nullopt;
    }
    return frame.at("set").at(key).at(1).get<std::int64_t>();
}

// A run that ends by itself; its traced frames, in order.
std::vector<std::string> RunToEnd(const fs::path& dir, const std::string& name,
                                  std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--trace-save", "--summary-json",
                             (dir / (name + ".json")).string()});
    GameProcess game(kGame, args, dir / (name + ".log"));
    const GameProcess::End end = game.Wait();
    if (end.killed || end.exitCode != 0) {
        throw std::runtime_error("the " + name + " run failed; see " +
                                 (dir / (name + ".log")).string());
    }
    std::vector<std::string> frames;
    for (const GameProcess::Line& line : game.Lines()) {
        frames.push_back(line.text);
    }
    return frames;
}

// The Welcome Back pop-up's offer outlives a kill before its claim: the next start offers it
// again, with what the new absence earned, and the claim pays it and clears it in one frame.
TEST(OfflineRewardKill, AnOfferKilledBeforeItsClaimIsOfferedAgainAndTheClaimPaysIt) {
    const std::string key = "OfferedOfflineReward";
    const fs::path dir = FreshDir("offline-reward");
    const fs::path save = dir / "save.db";
    CopySave(kLevel12Save, save);

    // No bot, so nothing claims: killed once the offer is due on disk.
    std::mutex mutex;
    std::condition_variable told;
    std::optional<std::int64_t> offered;
    {
        GameProcess game(
            kGame, {"--headless", "--seconds", kForever, "--save", save.string(), "--trace-save"},
            dir / "first.log", [&](const GameProcess&, const GameProcess::Line& line) {
                if (const auto value = TracedInt(line.text, key)) {
                    std::lock_guard lock(mutex);
                    offered = value;
                    told.notify_all();
                }
            });
        {
            std::unique_lock lock(mutex);
            told.wait_for(lock, kMomentTimeout, [&] { return offered.has_value(); });
        }
        std::this_thread::sleep_for(2 * (kCommitInterval + kCommitMargin));
        game.Kill();
        ASSERT_TRUE(game.Wait().killed) << "see " << (dir / "first.log");
    }
    ASSERT_TRUE(offered) << "no offer was traced; see " << (dir / "first.log");
    // Level 12, away far longer than half an hour.
    EXPECT_EQ(*offered, 38000);
    const Committed killed = ReadSave(save);
    ASSERT_EQ(killed.integrity, "ok");
    EXPECT_EQ(killed.Int(key, 0), *offered) << "kept on disk until claimed";

    // The clock set back an hour: no time away, which pays the curve's least amount, 100.
    RunToEnd(dir, "second", {"--frames", "5", "--save", save.string(), "--clock-offset", "-3600"});
    const std::int64_t again = *offered + 100;
    EXPECT_EQ(ReadSave(save).Int(key, 0), again) << "offered again, with the new absence";

    // The bot claims it (plainly or with the video), in the frame that clears the offer.
    const std::int64_t third = again + 100;
    std::int64_t money = ReadSave(save).Int("Money", 1000);
    std::optional<std::int64_t> paid;
    for (const std::string& frame : RunToEnd(dir, "third",
                                             {"--autoplay", "--seconds", "60", "--save",
                                              save.string(), "--clock-offset", "-7200"})) {
        const std::optional<std::int64_t> newMoney = TracedInt(frame, "Money");
        if (TracedInt(frame, key) == 0 && !paid) {
            ASSERT_TRUE(newMoney) << "the claim's frame pays: " << frame;
            paid = *newMoney - money;
        }
        money = newMoney.value_or(money);
    }
    ASSERT_TRUE(paid) << "the bot never claimed; see " << (dir / "third.log");
    EXPECT_TRUE(*paid == third || *paid == 3 * third) << *paid << " paid for " << third;
    EXPECT_EQ(ReadSave(save).Int(key, -1), 0);
}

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
