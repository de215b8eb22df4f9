#include "lab/LabGame.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "app/GameAssembly.h"
#include "app/SimulatedAdsSetup.h"
#include "engine/scene/Engine.h"
#include "engine/store/MemoryPrefStore.h"
#include "game/ads/AdsManager.h"
#include "game/playfield/common/PlayfieldStats.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/PurchaseLedger.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/startup/AutoPlayer.h"
#include "game/startup/RunSummary.h"

namespace slicefall {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// How often the caller hears of the time played: often enough for a live progress line.
constexpr std::int64_t kReportEveryFrames = 3600;
// A casual player's clock starts here (1 January 2027, local), so that every run of a seed
// plays the same visits; and a visit that never finds its end stops after this long.
constexpr std::int64_t kVisitsStartTicks = 639'031'104'000'000'000;
constexpr double kLongestVisitSeconds = 30.0 * 60.0;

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
    sample.money = ResourceManager::Money(engine);
    sample.completedLevel = SystemManager::CompletedLevel(engine);
    sample.levelProgress = SystemManager::LevelProgress(engine);
    sample.cuttersUnlocked = CuttersSystem::ActiveCutterCount(engine);
    // Before "Main" has opened there are no upgrades yet.
    std::map<std::string, bool> global;
    if (SystemManager::Instance(engine) != nullptr) {
        AddLevels(sample, "global.", SystemManager::Properties(engine));
        for (const SimpleSystemProperty& property : SystemManager::Properties(engine)) {
            global[property.Id()] = true;
        }
    }
    if (const CuttersSystem* roster = CuttersSystem::Instance(engine)) {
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
    sample.videosWatched = AdsManager::VideosWatched(engine);
    const PlayfieldStats& stats = PlayfieldStats::Of(engine);
    sample.fruitLaunched = stats.launched;
    sample.fruitCut = stats.Cut();
    sample.playedSeconds = engine.GetTime().UnscaledTime();
    return sample;
}

}  // namespace

namespace {

// A game as `slicefall --headless --autoplay` starts it, on the save it is given.
class LabEngine {
  public:
    LabEngine(const std::string& dataFile, std::uint64_t seed, const PlayerPolicy& policy,
              std::unique_ptr<PrefStore> save, std::optional<std::int64_t> clockTicks)
        : engine(seed), game(Prepared(engine, std::move(save), clockTicks), Backends(dataFile)) {
        game.Start(policy);
        bot = game.Bot();
    }

    // Quits the game and gives its save back.
    std::unique_ptr<PrefStore> Close() {
        engine.Quit();
        return engine.SetPrefs(std::make_unique<MemoryPrefStore>());
    }

    Engine engine;
    GameAssembly game;
    AutoPlayer* bot = nullptr;

  private:
    // The clock before anything is built, so that whatever reads it at creation sees it; the
    // save is the last visit's, or a fresh one in memory.
    static Engine& Prepared(Engine& engine, std::unique_ptr<PrefStore> save,
                            std::optional<std::int64_t> clockTicks) {
        engine.GetLog().SetEcho(Log::Echo::Problems);
        if (clockTicks) {
            engine.GetClock().Pin(*clockTicks);
        }
        if (save) {
            engine.SetPrefs(std::move(save));
        }
        return engine;
    }
    static GameBackends Backends(const std::string& dataFile) {
        GameBackends backends;
        backends.dataPath = dataFile;
        backends.ads = SimulatedAdsSetup::Backend(true, true);
        return backends;
    }
};

LabGame::Result PlayStaying(const std::string& dataFile, std::uint64_t seed, double gameSeconds,
                            const LabGame::TimePlayed& played, const PlayerPolicy& policy) {
    LabGame::Result result;
    LabEngine game(dataFile, seed, policy, nullptr, std::nullopt);
    Engine& engine = game.engine;
    int minute = 0;
    result.samples.push_back(Sample(engine, dataFile, seed, minute));
    double told = 0.0;
    while (engine.GetTime().GameTime() < gameSeconds) {
        engine.Step(kFrame);
        ++result.frames;
        // The same moment as the binary's `--summary-every 60`: the first frame at or past it.
        if (engine.GetTime().GameTime() >= 60.0 * (minute + 1)) {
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
        played(engine.GetTime().GameTime() - told);
    }
    result.summary = RunSummary::Write(engine, result.frames);
    game.Close();
    return result;
}

LabGame::Result PlayVisits(const std::string& dataFile, std::uint64_t seed, double gameSeconds,
                           const LabGame::TimePlayed& played, const PlayerPolicy& policy) {
    LabGame::Result result;
    const double away = policy.minutesBetweenVisits * 60.0;
    std::unique_ptr<PrefStore> save;
    std::int64_t clockTicks = kVisitsStartTicks;
    double elapsed = 0.0;       // the visits' game time and the time away
    double playedBefore = 0.0;  // the player's own time before this visit
    int minute = 0;
    for (std::uint64_t visit = 0; elapsed < gameSeconds; ++visit) {
        // Each visit its own seed, the same in every run of this seed.
        LabEngine game(dataFile, seed + 1'000'003ULL * visit, policy, std::move(save), clockTicks);
        Engine& engine = game.engine;
        const auto sample = [&] {
            LabSample seen = Sample(engine, dataFile, seed, minute);
            seen.playedSeconds += playedBefore;
            return seen;
        };
        if (visit == 0) {
            result.samples.push_back(sample());
        }
        double told = 0.0;
        std::int64_t frames = 0;
        while (!game.bot->Left() && elapsed + engine.GetTime().GameTime() < gameSeconds &&
               engine.GetTime().GameTime() < kLongestVisitSeconds) {
            engine.Step(kFrame);
            engine.GetClock().Advance(kFrame);
            ++frames;
            while (elapsed + engine.GetTime().GameTime() >= 60.0 * (minute + 1)) {
                ++minute;
                result.samples.push_back(sample());
            }
            if (played && frames % kReportEveryFrames == 0) {
                played(engine.GetTime().GameTime() - told);
                told = engine.GetTime().GameTime();
            }
        }
        if (played) {
            played(engine.GetTime().GameTime() - told);
        }
        result.frames += frames;
        elapsed += engine.GetTime().GameTime();
        clockTicks += Clock::SecondsToTicks(engine.GetTime().UnscaledTime());
        // Away, nothing changes: the minutes of it show the game as it was closed.
        const LabSample closed = sample();
        result.summary = RunSummary::Write(engine, frames);
        save = game.Close();
        const double back = std::min(elapsed + away, gameSeconds);
        if (played) {
            played(back - elapsed);
        }
        playedBefore = closed.playedSeconds;
        while (back >= 60.0 * (minute + 1)) {
            ++minute;
            LabSample gone = closed;
            gone.minute = minute;
            gone.playedSeconds = playedBefore + (60.0 * minute - elapsed);
            result.samples.push_back(gone);
        }
        playedBefore += back - elapsed;
        clockTicks += Clock::SecondsToTicks(back - elapsed);
        elapsed = back;
    }
    return result;
}

}  // namespace

LabGame::Result LabGame::Play(const std::string& dataFile, std::uint64_t seed, double gameSeconds,
                              const TimePlayed& played, const PlayerPolicy& policy) {
    LabGame::Result result = policy.Visits()
                                 ? PlayVisits(dataFile, seed, gameSeconds, played, policy)
                                 : PlayStaying(dataFile, seed, gameSeconds, played, policy);
    for (LabSample& sample : result.samples) {
        sample.policy = policy.name;
    }
    return result;
}

}  // namespace slicefall
