#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Template.h"

namespace slicefall {

class Engine;
class ShowHidable;

// How the reward pop-ups pay: money in, a burst of coins, the pop-up out; a payout bought with
// a video waits for the video to report that it was watched.
class RewardPayout {
  public:
    // `afterMoney`, if given, runs between the money and the burst.
    static void Pay(ShowHidable& popUp, std::int32_t amount, const Template& burst,
                    const std::function<void()>& afterMoney = nullptr);
    // `pay` runs only after a watched video (it must hold its pop-up weakly and pay through
    // Pay); with no video, the "No Ads" notice instead.
    static void PayAfterVideo(Engine& engine, std::function<void()> pay);
};

}  // namespace slicefall
