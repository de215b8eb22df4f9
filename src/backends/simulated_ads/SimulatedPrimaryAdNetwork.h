#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/simulated_ads/SimulatedAdVideo.h"
#include "game/ads/PrimaryAdNetwork.h"

namespace slicefall {

class Engine;

// The primary network on a machine without an ad SDK. Loads finish after a moment, or fail
// while it has no fill; a shown video runs its countdown and only a countdown that ends earns
// the reward. It runs once per frame from the engine's main-thread queue and reports through
// that queue, as a real network's background reports would arrive.
class SimulatedPrimaryAdNetwork : public PrimaryAdNetwork {
  public:
    SimulatedPrimaryAdNetwork(Engine& engine, bool fill, SimulatedAdVideo::Settings settings = {});
    ~SimulatedPrimaryAdNetwork() override;

    void Initialize(const std::string& appId) override;
    RewardedVideoAd& RewardedVideo() override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::string DeviceId() const override;

    // Whether loads succeed from now on.
    void SetFill(bool fill);
    // The overlay's close button: ends the video on screen, without a reward.
    bool PressClose();
    bool IsShowing() const;
    float SecondsLeft() const;

    const std::string& AppId() const;
    // Every ad unit a load was asked for, in order, and the test devices of the last
    // interstitial load.
    const std::vector<std::string>& LoadRequests() const;
    const std::vector<std::string>& LastTestDevices() const;

    struct Core;

  private:
    std::shared_ptr<Core> _core;
};

}  // namespace slicefall
