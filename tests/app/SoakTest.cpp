#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "IntegrityCheck.h"

// Six game-hours of the bot on a file save, in one run: memory, live objects and the
// write-ahead log must level off after the first game-hour rather than keep rising.
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using slicefall::testing::GameProcess;
using slicefall::testing::IntegrityCheck;

const fs::path kGame = SLICEFALL_BINARY;
const fs::path kWork = fs::path(SLICEFALL_TEST_WORK) / "soak";

constexpr double kHour = 3600.0;
constexpr int kHours = 6;
// Samples every ten game-minutes: six to each hour.
constexpr double kSampleEvery = 600.0;
// A run that the test, not its length, ends.
constexpr const char* kForever = "1000000";
// Far more than six game-hours take on a slow machine; a run this long is stuck.
constexpr auto kWallLimit = std::chrono::minutes(12);
// The writer truncates the log once it passes 256 pages of 1 KiB, each with its frame header;
// the commit that passes it overshoots by a few pages.
constexpr std::uintmax_t kWalBound = 512 * 1024;
// After the first game-hour the bot has every cutter and the playfield is as full as it gets.
// Memory may move by an allocator's pages; a leak of a few hundred bytes a game-second cannot
// hide in this.
constexpr double kRssSlack = 0.02;
// Fruit in flight come and go.
constexpr double kObjectSlack = 0.10;

std::uintmax_t SizeOf(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

struct Sample {
    double gameSeconds = 0.0;
    std::int64_t frames = 0;
    std::int64_t liveObjects = 0;
    std::int64_t liveFruit = 0;
    long rssKiB = 0;
    std::uintmax_t saveBytes = 0;
    std::uintmax_t walBytes = 0;
    std::int64_t completedLevel = 0;
    std::int64_t activeCutters = 0;
};

// The largest of a field over the samples within one game-hour (1 to kHours).
template <class Field>
auto HourMax(const std::vector<Sample>& samples, int hour, Field field) {
    decltype(field(samples.front())) largest{};
    for (const Sample& sample : samples) {
        if (sample.gameSeconds > (hour - 1) * kHour && sample.gameSeconds <= hour * kHour + 1.0) {
            largest = std::max(largest, field(sample));
        }
    }
    return largest;
}

TEST(Soak, SixGameHoursOfTheBotOnAFileSaveLevelOff) {
    fs::remove_all(kWork);
    fs::create_directories(kWork);
    const fs::path save = kWork / "save.db";
    const fs::path wal = kWork / "save.db-wal";

    std::mutex mutex;
    std::condition_variable sampled;
    std::vector<Sample> samples;
    const auto onLine = [&](const GameProcess& game, const GameProcess::Line& line) {
        const Json summary = Json::parse(line.text);
        Sample sample;
        sample.rssKiB = game.StatusKiB("VmRSS");
        sample.saveBytes = SizeOf(save);
        sample.walBytes = SizeOf(wal);
        sample.gameSeconds = summary.at("gameSeconds").get<double>();
        sample.frames = summary.at("frames").get<std::int64_t>();
        sample.liveObjects = summary.at("liveObjects").get<std::int64_t>();
        sample.liveFruit = summary.at("liveFruit").get<std::int64_t>();
        sample.completedLevel = summary.at("completedLevel").get<std::int64_t>();
        sample.activeCutters = summary.at("activeCutterCount").get<std::int64_t>();
        std::lock_guard lock(mutex);
        samples.push_back(sample);
        sampled.notify_all();
    };
    const auto start = std::chrono::steady_clock::now();
    GameProcess game(kGame,
                     {"--headless", "--autoplay", "--seconds", kForever, "--seed", "6", "--save",
                      save.string(), "--summary-every", std::to_string(kSampleEvery)},
                     kWork / "run.log", onLine);
    // The log is watched between samples too: it may pass its bound and be reset in between.
    std::uintmax_t longestWal = 0;
    bool done = false;
    while (!done && std::chrono::steady_clock::now() - start < kWallLimit) {
        std::unique_lock lock(mutex);
        done = sampled.wait_for(lock, std::chrono::milliseconds(20), [&] {
            return !samples.empty() && samples.back().gameSeconds >= kHours * kHour;
        });
        lock.unlock();
        longestWal = std::max(longestWal, SizeOf(wal));
    }
    const long peakRss = game.StatusKiB("VmHWM");
    // Ended the hard way, so the files are what a crash at the end would leave.
    game.Kill();
    const GameProcess::End end = game.Wait();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const std::uintmax_t saveAtEnd = SizeOf(save);
    const std::uintmax_t walAtEnd = SizeOf(wal);
    ASSERT_TRUE(done) << "six game-hours did not pass in " << kWallLimit.count() << " minutes; see "
                      << (kWork / "run.log");
    ASSERT_TRUE(end.killed) << "the game ended by itself (" << end.exitCode << ")";
    for (const Sample& sample : samples) {
        longestWal = std::max(longestWal, sample.walBytes);
    }

    std::ostringstream figures;
    figures << std::fixed << std::setprecision(1) << "soak: " << kHours << " game-hours ("
            << samples.back().frames << " frames) in " << wall.count() << " s, peak RSS "
            << std::max(peakRss, end.peakRssKiB) << " KiB; at the end the save " << saveAtEnd
            << " B, its log " << walAtEnd << " B; the longest log " << longestWal << " B\n";
    figures << "hour  level cutters  live objects (max)  RSS KiB (max)  log B (max at samples)\n";
    for (int hour = 1; hour <= kHours; ++hour) {
        figures << std::setw(4) << hour << std::setw(7)
                << HourMax(samples, hour, [](const Sample& s) { return s.completedLevel; })
                << std::setw(8)
                << HourMax(samples, hour, [](const Sample& s) { return s.activeCutters; })
                << std::setw(20)
                << HourMax(samples, hour, [](const Sample& s) { return s.liveObjects; })
                << std::setw(15) << HourMax(samples, hour, [](const Sample& s) { return s.rssKiB; })
                << std::setw(23)
                << HourMax(samples, hour, [](const Sample& s) { return s.walBytes; }) << '\n';
    }
    figures << "samples (game s, live objects, live fruit, RSS KiB):";
    for (const Sample& sample : samples) {
        figures << ' ' << sample.gameSeconds << '/' << sample.liveObjects << '/' << sample.liveFruit
                << '/' << sample.rssKiB;
    }
    figures << '\n';
    std::ofstream(kWork / "figures.txt") << figures.str();
    std::cout << figures.str();

    EXPECT_EQ(IntegrityCheck(save), "ok");
    // And the six hours' save plays on: where the bot left it, give or take the last commits.
    const fs::path summary = kWork / "restart.json";
    GameProcess restart(kGame,
                        {"--headless", "--frames", "1", "--save", save.string(), "--summary-json",
                         summary.string()},
                        kWork / "restart.log");
    const GameProcess::End restarted = restart.Wait();
    ASSERT_FALSE(restarted.killed);
    ASSERT_EQ(restarted.exitCode, 0) << "see " << (kWork / "restart.log");
    const Json restored = Json::parse(std::ifstream(summary));
    EXPECT_EQ(restored.at("scene"), "Main");
    EXPECT_GE(restored.at("completedLevel").get<std::int64_t>(), samples.back().completedLevel - 1);
    EXPECT_LE(longestWal, kWalBound);
    const auto rss = [](const Sample& s) { return s.rssKiB; };
    const auto objects = [](const Sample& s) { return s.liveObjects; };
    const long firstRss = HourMax(samples, 1, rss);
    const std::int64_t firstObjects = HourMax(samples, 1, objects);
    for (int hour = 2; hour <= kHours; ++hour) {
        EXPECT_LE(HourMax(samples, hour, rss), firstRss * (1.0 + kRssSlack))
            << "memory rose in game-hour " << hour;
        EXPECT_LE(HourMax(samples, hour, objects), firstObjects * (1.0 + kObjectSlack))
            << "live objects rose in game-hour " << hour;
    }
}

}  // namespace
