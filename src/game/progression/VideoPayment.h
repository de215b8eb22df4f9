#pragma once

#include <functional>

namespace slicefall {

// A rewarded video as the price of an upgrade. The videos and the notice that none is ready
// live in layers above this one; the screens hand in the payment they show.
class VideoPayment {
  public:
    virtual ~VideoPayment() = default;

    virtual bool Available() = 0;
    // watched(true) only once the video was watched to its reward.
    virtual void Watch(std::function<void(bool)> watched) = 0;
    // Tells the player that no video is ready.
    virtual void ReportUnavailable() = 0;

  protected:
    VideoPayment() = default;
    VideoPayment(const VideoPayment&) = default;
    VideoPayment& operator=(const VideoPayment&) = default;
};

}  // namespace slicefall
