/*
 * Writes the state of a run as one JSON object, reading the playfield's counters, the managers and
 * the cutter roster through the engine without changing them itself. The keys follow a fixed
 * order, first the progress of the player, then one entry per cutter, then the totals for fruit,
 * objects and time. Upgrades appear twice in the same form, once for the whole game and once
 * inside each cutter, both written by the same helper. Values that may not exist yet are replaced
 * by an empty list or zero, so the keys are there at any stage of the game.
 */
#include "game/startup/RunSummary.h"

#include "engine/data/JsonWriter.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/playfield/common/PlayfieldStats.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/playfield/fruit/Fruit.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/tutorials/TutorialManager.h"

namespace slicefall {

namespace {

// The level reached in each upgrade, by property id.
void WriteLevels(JsonWriter& json, const std::vector<SimpleSystemProperty>& properties) {
    json.Key("upgrades").BeginObject();
    for (const SimpleSystemProperty& property : properties) {
        // The property's index is what the summary reports as its level.
        json.Key(property.Id()).Int(property.Index());
    }
    json.EndObject();
}

}  // namespace

std::string RunSummary::Write(Engine& engine, std::int64_t frames) {
    const PlayfieldStats& stats = PlayfieldStats::Of(engine);
    JsonWriter json;
    json.BeginObject();
    json.Key("scene").String(engine.ActiveSceneName());
    json.Key("firstRun").BeginObject();
    json.Key("consentAnswered").Bool(AdsManager::HaveSetupConsent(engine));
    json.Key("basicTutorial").Bool(TutorialManager::HasBasicTutorialCompleted(engine));
    json.Key("collectButtonTutorial")
        .Bool(TutorialManager::HasCollectButtonTutorialCompleted(engine));
    json.EndObject();
    json.Key("money").Int(ResourceManager::Money(engine));
    json.Key("completedLevel").Int(SystemManager::CompletedLevel(engine));
    json.Key("levelProgress").Float(SystemManager::LevelProgress(engine));
    // Before "Main" has opened there are no upgrades yet.
    WriteLevels(json, SystemManager::Instance(engine) != nullptr
                          ? SystemManager::Properties(engine)
                          : std::vector<SimpleSystemProperty>{});
    // The video's 2x earnings: seconds of game time left, 0 when none runs.
    json.Key("earningsBoostTimeLeft")
        .Float(SystemManager::EarningMultiplexerOfferActive(engine)
                   ? SystemManager::TimeLeftToEarningMultiplexerEnd(engine)
                   : 0.0f);
    json.Key("activeCutterCount").Int(CuttersSystem::ActiveCutterCount(engine));
    json.Key("cutters").BeginArray();
    // Without a roster the array is still written, but empty.
    if (const CuttersSystem* roster = CuttersSystem::Instance(engine)) {
        for (Cutter* cutter : roster->Cutters()) {
            // The counters are keyed by the cutter's own index, not by its place in the roster. A
            // cutter without an entry is reported with 0 cut fruit.
            const auto cut = stats.cutByCutter.find(cutter->Index());
            json.BeginObject();
            json.Key("index").Int(cutter->Index());
            json.Key("active").Bool(cutter->Active());
            json.Key("balance").Int(cutter->CollectedBalance());
            json.Key("fruitCut").Int(cut == stats.cutByCutter.end() ? 0 : cut->second);
            WriteLevels(json, cutter->Properties());
            json.EndObject();
        }
    }
    json.EndArray();
    json.Key("fruitLaunched").Int(stats.launched);
    json.Key("fruitCut").Int(stats.Cut());
    json.Key("fruitLost").Int(stats.lost);
    json.Key("liveFruit").Int(static_cast<std::int64_t>(engine.FindAll<Fruit>().size()));
    json.Key("liveObjects").Int(static_cast<std::int64_t>(engine.ObjectCount()));
    // The caller counts the frames; the game time below comes from the engine's clock.
    json.Key("frames").Int(frames);
    json.Key("gameSeconds").Double(engine.GetTime().GameTime());
    json.EndObject();
    return json.Text();
}

}  // namespace slicefall
