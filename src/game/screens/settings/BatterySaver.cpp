/*
 * Keeps the battery switch in the saved preferences, with off as the fallback, and turns it into
 * the engine's target frame rate: 30 when on, 60 when off.
 */
#include "game/screens/settings/BatterySaver.h"

#include "engine/scene/Engine.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"

namespace slicefall {

bool BatterySaver::On(Engine& engine) {
    return PrefManager::GetBool(engine, PrefKeys::BATTERY_SAVER.name, false);
}

void BatterySaver::SetOn(Engine& engine, bool on) {
    PrefManager::SetBool(engine, PrefKeys::BATTERY_SAVER.name, on);
    // Apply reads the switch back through On, so the new value has to be stored first.
    Apply(engine);
}

void BatterySaver::Apply(Engine& engine) {
    engine.SetTargetFrameRate(On(engine) ? SAVER_FRAME_RATE : FULL_FRAME_RATE);
}

}  // namespace slicefall
