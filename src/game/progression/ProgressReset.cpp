/*
 * Wipes the player's progress in two steps joined by a flag in the engine's shared state, which
 * carries the request from the old scene to the new one. Request sets the flag and loads the
 * scene; ApplyIfRequested, run before the new scene's objects read the save, clears the store and
 * puts the kept keys back.
 */
#include "game/progression/ProgressReset.h"

#include <optional>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"

namespace slicefall {

namespace {

struct Pending {
    bool due = false;
};

constexpr const char* kKept[] = {PrefKeys::CONSENT_ACTIVE.name, PrefKeys::SOUND_ON.name,
                                 PrefKeys::MUSIC_ON.name, PrefKeys::BATTERY_SAVER.name};

}  // namespace

void ProgressReset::Request(Engine& engine, const std::string& scene) {
    SystemManager::SetSpeedMultiplexerOfferActive(engine, false);
    SystemManager::SetEarningMultiplexerOfferActive(engine, false);
    // They read the save once as they start; the scene makes new ones.
    if (SystemManager* manager = SystemManager::Instance(engine)) {
        engine.Destroy(manager->Object());
    }
    if (ResourceManager* manager = ResourceManager::Instance(engine)) {
        engine.Destroy(manager->Object());
    }
    // Set before the load, so the scene's builder finds it.
    engine.Shared<Pending>().due = true;
    engine.LoadScene(scene);
}

void ProgressReset::ApplyIfRequested(Engine& engine) {
    Pending& pending = engine.Shared<Pending>();
    if (!pending.due) {
        return;
    }
    // Cleared at once, so later scene loads leave the new save alone.
    pending.due = false;
    PrefStore& prefs = engine.GetPrefs();
    std::vector<std::pair<const char*, std::int32_t>> kept;
    for (const char* key : kKept) {
        // An absent key stays absent: writing a 0 for the consent key would count as an answer.
        if (prefs.HasKey(key)) {
            kept.emplace_back(key, prefs.GetInt(key, 0));
        }
    }
    prefs.DeleteAll();
    for (const auto& [key, value] : kept) {
        prefs.SetInt(key, value);
    }
}

}  // namespace slicefall
