#pragma once

#include <string>

#include "engine/core/Event.h"

namespace slicefall {

// The primary ad network's rewarded video. Its events are raised on the main thread only.
class RewardedVideoAd {
  public:
    virtual ~RewardedVideoAd() = default;

    virtual void LoadAd(const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<>& OnAdRewarded() { return _rewarded; }
    Event<std::string>& OnAdFailedToLoad() { return _failedToLoad; }

  protected:
    Event<> _rewarded;
    Event<std::string> _failedToLoad;
};

}  // namespace slicefall
