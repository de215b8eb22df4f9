#pragma once

#include <functional>

#include "game/progression/VideoPayment.h"

namespace slicefall {

class Engine;

// An upgrade's video from the ad manager; with none ready, the "No Ads" notice.
class AdsVideoPayment : public VideoPayment {
  public:
    explicit AdsVideoPayment(Engine& engine) : _engine(engine) {}

    bool Available() override;
    void Watch(std::function<void(bool)> watched) override;
    void ReportUnavailable() override;

  private:
    Engine& _engine;
};

}  // namespace slicefall
