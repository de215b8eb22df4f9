#pragma once

#include <functional>

#include "game/progression/VideoPayment.h"

namespace slicefall {

// An upgrade's video from the ad manager; with none ready, the "No Ads" notice.
class AdsVideoPayment : public VideoPayment {
  public:
    bool Available() override;
    void Watch(std::function<void(bool)> watched) override;
    void ReportUnavailable() override;
};

}  // namespace slicefall
