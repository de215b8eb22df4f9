#pragma once

#include <memory>
#include <string>

#include "game/ads/InterstitialAd.h"
#include "game/ads/RewardedVideoAd.h"

namespace slicefall {

// The ad network tried first: rewarded video and interstitials.
class PrimaryAdNetwork {
  public:
    virtual ~PrimaryAdNetwork() = default;

    virtual void Initialize(const std::string& appId) = 0;
    // One object for the whole run.
    virtual RewardedVideoAd& RewardedVideo() = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    // This device's identifier, for registering it as a test device.
    virtual std::string DeviceId() const = 0;
};

}  // namespace slicefall
