/*
 * After each frame, goes through the active cutters and adds to the money what each one at or
 * above its limit hands over; without a cutters system it does nothing.
 */
#include "game/startup/AutoCollector.h"

#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/ResourceManager.h"

namespace slicefall {

void AutoCollector::OnAfterFrame() {
    const CuttersSystem* roster = CuttersSystem::Instance(GetEngine());
    if (roster == nullptr) {
        return;
    }
    for (Cutter* cutter : roster->ActiveCutters()) {
        if (cutter->CollectedBalance() >= cutter->MaxBalance()) {
            ResourceManager::AddMoney(GetEngine(), cutter->Collect());
        }
    }
}

}  // namespace slicefall
