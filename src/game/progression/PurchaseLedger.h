#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace slicefall {

class Engine;

// The coins this game paid for upgrades, by property id: for balance checks. Global and cutter
// upgrades have ids of their own, so the id tells which kind the coins went to.
struct PurchaseLedger {
    std::map<std::string, std::int64_t> coinsById;

    // Kept by the engine, so each game (and each test) counts from zero.
    static PurchaseLedger& Of(Engine& engine);
};

}  // namespace slicefall
