#pragma once

#include <functional>
#include <optional>

#include "game/progression/ISystemProperty.h"
#include "game/progression/LockDetails.h"
#include "game/progression/SimpleSystemProperty.h"

namespace slicefall {

class Engine;

class VideoPayment;

// The one way an upgrade is bought, a global one or a cutter's: the terms on show are checked,
// paid in coins or with a watched video, and the level goes to `install`, whose upgrade event
// refreshes whatever shows the offer.
class UpgradePurchase {
  public:
    struct Offer {
        LockDetails lockDetails;
        SimpleSystemProperty systemProperty;
    };
    // The offer on show when called; none once what showed it is gone.
    using OfferSource = std::function<std::optional<Offer>()>;
    using Install = std::function<void(const ISystemProperty&)>;

    enum class Outcome { Bought, Refused, WatchingVideo, NoVideo };

    // A coin price within the money, or a video; never a level the save cannot hold.
    static bool Payable(Engine& engine, const LockDetails& lockDetails,
                        const ISystemProperty& systemProperty);
    // `video` is used only during the call. A video pays for the offer on show when it ends.
    static Outcome Buy(Engine& engine, const OfferSource& offer, Install install,
                       VideoPayment& video);

  private:
    static bool PastTopLevel(const ISystemProperty& systemProperty);
};

}  // namespace slicefall
