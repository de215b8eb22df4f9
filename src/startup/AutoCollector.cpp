/*
 * After a frame, collects from the active cutters whose collected balance has reached its maximum
 * and adds it to the player's money; without a roster it does nothing.
 */
#include "startup/AutoCollector.h"

#include "cutters/Cutter.h"
#include "cutters/CuttersSystem.h"
#include "progression/ResourceManager.h"

namespace slicefall {

void AutoCollector::OnAfterFrame() {
    const CuttersSystem* roster = CuttersSystem::Instance();
    if (roster == nullptr) {
        return;
    }
    for (Cutter* cutter : roster->ActiveCutters()) {
        if (cutter->CollectedBalance() >= cutter->MaxBalance()) {
            ResourceManager::AddMoney(cutter->Collect());
        }
    }
}

}  // namespace slicefall
