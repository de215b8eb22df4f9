/*
 * Plays one bot-driven game from a seed and a data file and turns it into samples and a closing
 * summary. Play sets up the engine, save store, ads and scenes before it adds the AutoPlayer, then
 * steps fixed frames until the game clock reaches the requested length. Whenever that clock passes
 * a minute, Sample reads the game's current state into a LabSample. The summary is written from
 * the same engine before it quits.
 */
#include "lab/LabGame.h"

#include <memory>
#include <utility>

#include "app/DesktopAds.h"
#include "backends/sqlite/SqlitePrefStore.h"
#include "engine/core/Ref.h"
#include "engine/data/DataFile.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/ads/GameSettings.h"
#include "game/playfield/Cutter.h"
#include "game/playfield/CuttersSystem.h"
#include "game/playfield/PlayfieldStats.h"
#include "game/progression/PurchaseLedger.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/startup/AutoPlayer.h"
#include "game/startup/GameScenes.h"
#include "game/startup/RunSummary.h"

namespace slicefall {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// How often the caller hears of the time played: often enough for a live progress line.
constexpr std::int64_t kReportEveryFrames = 3600;

// The returned function tells whether a video is on screen; Play hands it to the AutoPlayer, so
// the ads must be installed before the bot is created.
std::function<bool()> InstallAds(Engine& engine, const DataFile& data) {
    const DesktopAds ads = DesktopAds::Install(engine, data, true, true);
    engine.GetLog().Info(
        "Simulated ads: primary network with videos, fallback network with videos");
    return ads.VideoOnScreen();
}

// The prefix keeps equal property ids of different owners apart in the one map: Speed of cutter 0
// becomes "cutter0.Speed", that of cutter 1 "cutter1.Speed".
void AddLevels(LabSample& sample, const std::string& prefix,
               const std::vector<SimpleSystemProperty>& properties) {
    for (const SimpleSystemProperty& property : properties) {
        sample.upgradeLevels[prefix + property.Id()] = property.Index();
    }
}

LabSample Sample(Engine& engine, const std::string& dataFile, std::uint64_t seed, int minute) {
    LabSample sample;
    sample.dataFile = dataFile;
    sample.seed = seed;
    sample.minute = minute;
    sample.money = ResourceManager::Money();
    sample.completedLevel = SystemManager::CompletedLevel();
    sample.levelProgress = SystemManager::LevelProgress();
    sample.cuttersUnlocked = CuttersSystem::ActiveCutterCount();
    // Before "Main" has opened there are no upgrades yet.
    std::map<std::string, bool> global;
    if (SystemManager::Instance() != nullptr) {
        AddLevels(sample, "global.", SystemManager::Properties());
        for (const SimpleSystemProperty& property : SystemManager::Properties()) {
            // The map serves as a set of ids: the key's presence is what the spending split below
            // tests.
            global[property.Id()] = true;
        }
    }
    if (const CuttersSystem* roster = CuttersSystem::Instance()) {
        for (Cutter* cutter : roster->Cutters()) {
            AddLevels(sample, "cutter" + std::to_string(cutter->Index()) + ".",
                      cutter->Properties());
        }
    }
    // Global and cutter upgrades never share an id.
    for (const auto& [id, coins] : PurchaseLedger::Of(engine).coinsById) {
        (global.count(id) > 0 ? sample.spentOnGlobalUpgrades : sample.spentOnCutterUpgrades) +=
            coins;
    }
    sample.videosWatched = AdsManager::VideosWatched();
    const PlayfieldStats& stats = PlayfieldStats::Of(engine);
    sample.fruitLaunched = stats.launched;
    sample.fruitCut = stats.Cut();
    return sample;
}

}  // namespace

LabGame::Result LabGame::Play(const std::string& dataFile, std::uint64_t seed, double gameSeconds,
                              const TimePlayed& played) {
    Result result;
    Engine engine(seed);
    engine.GetLog().SetEcho(Log::Echo::Problems);
    const auto data = std::make_shared<const DataFile>(DataFile::Load(dataFile));
    GameScenes::Check(*data);
    engine.SetPrefs(OpenPrefStore(":memory:", engine.GetLog()));
    GameSettings::SetResourcePath(dataFile);
    const std::function<bool()> videoOnScreen = InstallAds(engine, *data);
    GameScenes::Add(engine, data);
    engine.StartScene(GameScenes::STARTUP);
    engine.GetInput().AddSource(std::make_unique<AutoPlayer>(engine, videoOnScreen));

    int minute = 0;
    // Taken before the first step, so every game has a minute-0 sample, even when gameSeconds is
    // zero and the loop never runs.
    result.samples.push_back(Sample(engine, dataFile, seed, minute));
    double told = 0.0;
    // Game time per frame can vary, so the clock ends the game, not a frame count. The last frame
    // is still sampled: with 14400 seconds, the frame that ends the loop also yields minute 240.
    while (engine.GetTime().GameTime() < gameSeconds) {
        engine.Step(kFrame);
        ++result.frames;
        // The same moment as the binary's `--summary-every 60`: the first frame at or past it.
        if (engine.GetTime().GameTime() >= 60.0 * (minute + 1)) {
            // One step may cross several minutes. If the clock goes from 299 to 425 seconds at
            // minute 4, this advances to 7 and a single sample is stored; minutes 5 and 6 get
            // none.
            while (engine.GetTime().GameTime() >= 60.0 * (minute + 1)) {
                ++minute;
            }
            result.samples.push_back(Sample(engine, dataFile, seed, minute));
        }
        if (played && result.frames % kReportEveryFrames == 0) {
            played(engine.GetTime().GameTime() - told);
            told = engine.GetTime().GameTime();
        }
    }
    if (played) {
        // Passes on the time since the last report, so that the amounts add up to the whole game
        // time; it may be 0.
        played(engine.GetTime().GameTime() - told);
    }
    result.summary = RunSummary::Write(engine, result.frames);
    engine.Quit();
    return result;
}

}  // namespace slicefall
