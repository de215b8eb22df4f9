#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace slicefall {

// One interstitial of the primary ad network, for the ad unit it was made for. Its events are
// raised on the main thread only.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;

    virtual void LoadAd(const std::vector<std::string>& testDevices) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<>& OnAdClosed() { return _closed; }
    Event<std::string>& OnAdFailedToLoad() { return _failedToLoad; }

  protected:
    Event<> _closed;
    Event<std::string> _failedToLoad;
};

}  // namespace slicefall
