#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "backends/simulated_ads/SimulatedAdVideo.h"
#include "game/ads/FallbackAdNetwork.h"

namespace slicefall {

class Engine;

// The fallback network on a machine without an ad SDK. After initialising it keeps its one
// placement loaded (retrying while it has no fill, reloading after each show); a shown video
// finishes when its countdown ends, or is skipped with the skip or the close button. It runs
// once per frame from the engine's main-thread queue and reports through that queue.
class SimulatedFallbackAdNetwork : public FallbackAdNetwork {
  public:
    SimulatedFallbackAdNetwork(Engine& engine, bool fill, SimulatedAdVideo::Settings settings = {});
    ~SimulatedFallbackAdNetwork() override;

    void SetMetaData(const std::string& category, const std::string& key,
                     const std::string& value) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady() const override;
    void Show(std::function<void(ShowResult)> onResult) override;

    void SetFill(bool fill);
    // Makes the next shows fail, as a player that cannot start would.
    void SetShowFails(bool fails);
    bool PressSkip();
    bool PressClose();
    bool IsShowing() const;
    float SecondsLeft() const;

    bool IsInitialized() const;
    const std::string& GameId() const;
    bool TestMode() const;
    // The value set for a category and key; empty when none was.
    std::string MetaData(const std::string& category, const std::string& key) const;

    struct Core;

  private:
    std::shared_ptr<Core> _core;
};

}  // namespace slicefall
