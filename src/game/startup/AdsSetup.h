#pragma once

#include <memory>

#include "engine/data/DataFile.h"

namespace slicefall {

class Engine;
class FallbackAdNetwork;
class PrimaryAdNetwork;
class Toast;

// The game's side of the ads: the manager that every rewarded video goes through, given the
// networks and the toast host the app picked. Give both networks, even without videos to show,
// so that their load retries run as they would on a phone without fill.
class AdsSetup {
  public:
    // Reads the ad settings (a bad field throws before the manager is made), hands on the networks
    // and the toast and creates the manager in engine. Call it after the scene's event system
    // exists.
    static void Install(Engine& engine, const DataFile& data,
                        std::shared_ptr<PrimaryAdNetwork> primary,
                        std::shared_ptr<FallbackAdNetwork> fallback, std::shared_ptr<Toast> toast);
};

}  // namespace slicefall
