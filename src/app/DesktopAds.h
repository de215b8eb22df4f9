#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"

namespace slicefall {

class DataFile;
class Engine;
class SimulatedAdOverlay;
class SimulatedFallbackAdNetwork;
class SimulatedPrimaryAdNetwork;
class ToastOverlay;

// The desktop's ads as the app gives them to the game: both simulated networks behind the ads
// manager, the overlay that plays their videos and the toast, all kept across scenes. The game
// binary, the balance lab and the tests that start the game all set them up through here.
struct DesktopAds {
    std::shared_ptr<SimulatedPrimaryAdNetwork> primary;
    std::shared_ptr<SimulatedFallbackAdNetwork> fallback;
    Ref<SimulatedAdOverlay> overlay;
    Ref<ToastOverlay> toastOverlay;

    static DesktopAds Install(Engine& engine, const DataFile& data, bool primaryFill,
                              bool fallbackFill);
    // What tells the bot that a video covers the screen.
    std::function<bool()> VideoOnScreen() const;
};

}  // namespace slicefall
