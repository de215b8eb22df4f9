#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "lab/LabCsv.h"
#include "lab/LabGame.h"
#include "lab/LabRun.h"

namespace slicefall {
namespace {

const std::string kData = SLICEFALL_DATA_DIR "/game.json";
const std::filesystem::path kWork = SLICEFALL_TEST_WORK;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a command line through the shell with its output in files; gives the exit status.
int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GameCommand(std::uint64_t seed, std::int64_t frames, const std::string& data) {
    return std::string(SLICEFALL_BINARY) + " --headless --autoplay --frames " +
           std::to_string(frames) + " --seed " + std::to_string(seed) +
           " --save :memory: --data '" + data + "'";
}

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == separator) {
        fields.emplace_back();
    }
    return fields;
}

// Two seeds played at once by the lab end exactly as each one played alone by the game.
TEST(LabRun, GamesPlayedAtOnceEndAsTheGameBinaryAlone) {
    std::filesystem::create_directories(kWork);
    constexpr double kSeconds = 600.0;
    LabRun::Progress progress;
    const std::vector<LabRun::Game> games = LabRun::Run({kData}, 2, kSeconds, 2, progress);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(progress.gamesDone, 2);
    // Each game stops at the first frame past the length; a frame is at most 8/60 s of it.
    EXPECT_GE(progress.gameMillisecondsPlayed, 2 * 600000);
    EXPECT_LT(progress.gameMillisecondsPlayed, 2 * 600200);
    for (const LabRun::Game& game : games) {
        const std::filesystem::path summary =
            kWork / ("summary-seed-" + std::to_string(game.seed) + ".json");
        ASSERT_EQ(RunCommand(GameCommand(game.seed, game.result.frames, kData) +
                             " --summary-json '" + summary.string() + "' 2> /dev/null"),
                  0);
        EXPECT_EQ(game.result.summary + '\n', ReadFile(summary)) << "seed " << game.seed;
    }
    // Different seeds play different games, so the comparison above tells them apart.
    EXPECT_NE(games[0].result.summary, games[1].result.summary);
}

// A row of the CSV holds what the game's own summary says at the same game-minute.
TEST(LabRun, CsvRowMatchesTheGamesSummaryAtTheSameMinute) {
    std::filesystem::create_directories(kWork);
    constexpr std::uint64_t kSeed = 3;
    const LabGame::Result result = LabGame::Play(kData, kSeed, 600.0);
    const std::filesystem::path lines = kWork / "summary-every-minute.txt";
    ASSERT_EQ(RunCommand(GameCommand(kSeed, result.frames, kData) + " --summary-every 60 > '" +
                         lines.string() + "' 2> /dev/null"),
              0);
    std::vector<nlohmann::json> byMinute;
    std::istringstream summaries(ReadFile(lines));
    for (std::string line; std::getline(summaries, line);) {
        byMinute.push_back(nlohmann::json::parse(line));
    }
    // A line a game-minute, then the run's own summary.
    ASSERT_EQ(byMinute.size(), 11u);

    std::istringstream csv(LabCsv::Text(result.samples));
    std::string headerLine;
    ASSERT_TRUE(std::getline(csv, headerLine));
    const std::vector<std::string> header = Split(headerLine, ',');
    std::vector<std::map<std::string, std::string>> rows;
    for (std::string line; std::getline(csv, line);) {
        const std::vector<std::string> fields = Split(line, ',');
        ASSERT_EQ(fields.size(), header.size()) << line;
        std::map<std::string, std::string>& row = rows.emplace_back();
        for (std::size_t i = 0; i < header.size(); ++i) {
            row[header[i]] = fields[i];
        }
    }
    // Minute 0 and each minute after it.
    ASSERT_EQ(rows.size(), 11u);

    const nlohmann::json& summary = byMinute[6];
    ASSERT_GE(summary["gameSeconds"].get<double>(), 7 * 60.0);
    ASSERT_LT(summary["gameSeconds"].get<double>(), 7 * 60.0 + 1.0);
    const std::map<std::string, std::string>& row = rows[7];
    EXPECT_EQ(row.at("dataFile"), kData);
    EXPECT_EQ(row.at("seed"), "3");
    EXPECT_EQ(row.at("minute"), "7");
    EXPECT_EQ(std::stoll(row.at("money")), summary["money"].get<std::int64_t>());
    EXPECT_EQ(std::stoi(row.at("completedLevel")), summary["completedLevel"].get<int>());
    EXPECT_EQ(std::stof(row.at("levelProgress")), summary["levelProgress"].get<float>());
    EXPECT_EQ(std::stoi(row.at("cuttersUnlocked")), summary["activeCutterCount"].get<int>());
    EXPECT_EQ(std::stoll(row.at("fruitLaunched")), summary["fruitLaunched"].get<std::int64_t>());
    EXPECT_EQ(std::stoll(row.at("fruitCut")), summary["fruitCut"].get<std::int64_t>());
    // The player's time is the frames' own, which speed upgrades leave behind game time.
    EXPECT_NEAR(std::stod(row.at("playedSeconds")), summary["frames"].get<double>() / 60.0, 0.01);
    // Every upgrade of the summary has its column, and no column is of an upgrade it lacks.
    std::size_t upgrades = 0;
    for (const auto& [id, level] : summary["upgrades"].items()) {
        EXPECT_EQ(row.at("global." + id), std::to_string(level.get<int>())) << id;
        ++upgrades;
    }
    for (const nlohmann::json& cutter : summary["cutters"]) {
        const std::string prefix = "cutter" + std::to_string(cutter["index"].get<int>()) + ".";
        for (const auto& [id, level] : cutter["upgrades"].items()) {
            EXPECT_EQ(row.at(prefix + id), std::to_string(level.get<int>())) << prefix << id;
            ++upgrades;
        }
    }
    const std::vector<std::string> fixed = {"dataFile",
                                            "policy",
                                            "seed",
                                            "minute",
                                            "money",
                                            "completedLevel",
                                            "levelProgress",
                                            "cuttersUnlocked",
                                            "spentOnCutterUpgrades",
                                            "spentOnGlobalUpgrades",
                                            "videosWatched",
                                            "fruitLaunched",
                                            "fruitCut",
                                            "playedSeconds"};
    EXPECT_EQ(header.size(), fixed.size() + upgrades);
    for (const std::string& column : fixed) {
        EXPECT_EQ(row.count(column), 1u) << column;
    }
    // Coins went to upgrades by minute 7 (the bot buys the cheapest one it can), and what it
    // spent and watched only grows.
    EXPECT_GT(
        std::stoll(row.at("spentOnCutterUpgrades")) + std::stoll(row.at("spentOnGlobalUpgrades")),
        0);
    for (std::size_t m = 1; m < rows.size(); ++m) {
        for (const char* column :
             {"spentOnCutterUpgrades", "spentOnGlobalUpgrades", "videosWatched"}) {
            EXPECT_GE(std::stoll(rows[m].at(column)), std::stoll(rows[m - 1].at(column)))
                << column << " at minute " << m;
        }
    }
}

// A table the game would refuse stops the lab with the game's own line, before any game.
TEST(LabRun, BadDataStopsTheLabWithTheGamesMessage) {
    const std::filesystem::path folder = kWork / "bad-data";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    nlohmann::json data = nlohmann::json::parse(ReadFile(kData));
    data["globalProperties"][2]["id"] = "FruitRate";
    const std::filesystem::path broken = folder / "unknown_id.json";
    std::ofstream(broken) << data.dump();

    const std::filesystem::path gameOut = folder / "game.txt";
    const std::filesystem::path labOut = folder / "lab.txt";
    const std::filesystem::path labFolder = folder / "out";
    EXPECT_EQ(
        RunCommand(GameCommand(1, 60, broken.string()) + " > '" + gameOut.string() + "' 2>&1"), 1);
    // The good file first: the bad one is still found before anything is played.
    EXPECT_EQ(RunCommand(std::string(SLICEFALL_LAB_BINARY) + " --data '" + kData + "' --data '" +
                         broken.string() + "' --seeds 1 --hours 1 --out '" + labFolder.string() +
                         "' > '" + labOut.string() + "' 2>&1"),
              1);
    const std::string game = ReadFile(gameOut);
    const std::string lab = ReadFile(labOut);
    ASSERT_EQ(game.rfind("slicefall: ", 0), 0u) << game;
    EXPECT_NE(game.find("globalProperties[2].id"), std::string::npos) << game;
    EXPECT_EQ(lab, "slicefall-lab: " + game.substr(std::string("slicefall: ").size()));
    EXPECT_FALSE(std::filesystem::exists(labFolder));
}

// A sweep makes its variants from one file, checks each before any game, and reports the time
// to the chosen levels per variant; a factor that breaks a table stops it with the game's line.
TEST(LabRun, SweepPlaysScaledCopiesAndRefusesABrokenOne) {
    const std::filesystem::path folder = kWork / "sweep";
    std::filesystem::remove_all(folder);
    const std::string lab = std::string(SLICEFALL_LAB_BINARY) + " --data '" + kData + "'";
    ASSERT_EQ(RunCommand(lab + " --sweep Earnings=0.5:1.5:3 --levels 2 --levels 4 --seeds 1 "
                               "--hours 0.1 --policy cheapest --policy no-videos --out '" +
                         folder.string() + "' > /dev/null 2>&1"),
              0);
    const nlohmann::json original = nlohmann::json::parse(ReadFile(kData));
    const auto earnings = [](const nlohmann::json& data) {
        return data["cutters"][0]["properties"][1]["valueAndLockDetailses"][3]["value"]
            .get<double>();
    };
    ASSERT_EQ(original["cutters"][0]["properties"][1]["id"], "Earnings");
    for (const auto& [file, factor] :
         std::vector<std::pair<const char*, double>>{{"variant-1.json", 0.5},
                                                     {"variant-2.json", 1.0},
                                                     {"variant-3.json", 1.5}}) {
        const nlohmann::json variant = nlohmann::json::parse(ReadFile(folder / "variants" / file));
        EXPECT_DOUBLE_EQ(earnings(variant), factor * earnings(original)) << file;
        // Only the target moves.
        EXPECT_EQ(variant["cutters"][0]["properties"][0], original["cutters"][0]["properties"][0]);
    }
    const std::string csv = ReadFile(folder / "samples.csv");
    for (const char* series : {"Earnings x0.5,cheapest,1,", "Earnings x1.5,no-videos,1,"}) {
        EXPECT_NE(csv.find(series), std::string::npos) << series;
    }
    const std::string report = ReadFile(folder / "report.html");
    EXPECT_NE(report.find("<h2>Sweep of Earnings</h2>"), std::string::npos);
    EXPECT_NE(report.find("<th>Level 2</th><th>Level 4</th>"), std::string::npos);
    EXPECT_NE(report.find("Time played to each level against the factor on Earnings"), std::string::npos);

    // A hundredth of the earnings takes the first levels below one coin.
    const std::filesystem::path broken = kWork / "sweep-broken";
    std::filesystem::remove_all(broken);
    const std::filesystem::path said = kWork / "sweep-broken.txt";
    EXPECT_EQ(RunCommand(lab + " --sweep Earnings=0.01:1:2 --seeds 1 --hours 1 --out '" +
                         broken.string() + "' > '" + said.string() + "' 2>&1"),
              1);
    const std::string line = ReadFile(said);
    EXPECT_EQ(line.rfind("slicefall-lab: ", 0), 0u) << line;
    EXPECT_NE(line.find("variant-1.json"), std::string::npos) << line;
    EXPECT_NE(line.find("Earnings"), std::string::npos) << line;
    EXPECT_FALSE(std::filesystem::exists(broken / "samples.csv"));

    // A target from the command line reaches the terminal escaped.
    EXPECT_EQ(RunCommand(lab + " --sweep \"$(printf '\\033[2JEarnings')=1:2:2\" --out '" +
                         broken.string() + "' > '" + said.string() + "' 2>&1"),
              1);
    const std::string escaped = ReadFile(said);
    EXPECT_NE(escaped.find("\\x1b[2JEarnings"), std::string::npos) << escaped;
    EXPECT_EQ(escaped.find('\033'), std::string::npos) << escaped;
}

}  // namespace
}  // namespace slicefall
