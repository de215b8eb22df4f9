/*
 * Gives access to the ledger held by the given engine.
 */
#include "game/progression/PurchaseLedger.h"

#include "engine/scene/Engine.h"

namespace slicefall {

PurchaseLedger& PurchaseLedger::Of(Engine& engine) {
    return engine.Shared<PurchaseLedger>();
}

}  // namespace slicefall
