#pragma once

#include <functional>
#include <memory>

#include "app/GameBackends.h"
#include "engine/core/Ref.h"

namespace slicefall {

class DataFile;
class Engine;
class SimulatedAdOverlay;
class SimulatedFallbackAdNetwork;
class SimulatedPrimaryAdNetwork;
class ToastOverlay;

// The ads where no real network is at hand (the desktop, the browser, the lab, the tests): both
// simulated networks behind the ads manager, the overlay that plays their videos and the toast,
// all kept across scenes.
struct SimulatedAdsSetup {
    std::shared_ptr<SimulatedPrimaryAdNetwork> primary;
    std::shared_ptr<SimulatedFallbackAdNetwork> fallback;
    Ref<SimulatedAdOverlay> overlay;
    Ref<ToastOverlay> toastOverlay;

    static SimulatedAdsSetup Install(Engine& engine, const DataFile& data, bool primaryFill,
                                     bool fallbackFill);
    // The assembly's ads backend; `kept`, when given, receives what was set up.
    static GameBackends::Ads Backend(bool primaryFill, bool fallbackFill,
                                     SimulatedAdsSetup* kept = nullptr);
    // What tells the bot that a video covers the screen.
    std::function<bool()> VideoOnScreen() const;
};

}  // namespace slicefall
