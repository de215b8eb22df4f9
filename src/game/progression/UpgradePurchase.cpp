/*
 * Sells one upgrade level. Buy asks for the current offer and refuses it if it is gone or not
 * payable; a coin offer is then settled within the call, while a video offer is settled later in
 * the callback.
 */
#include "game/progression/UpgradePurchase.h"

#include <utility>

#include "engine/scene/Engine.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/PurchaseLedger.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/VideoPayment.h"

namespace slicefall {

bool UpgradePurchase::PastTopLevel(const ISystemProperty& systemProperty) {
    // A stored level above the top reads back as the top: that level would be paid for and lost.
    return systemProperty.Index() > PrefKeys::MAX_PROPERTY_INDEX;
}

bool UpgradePurchase::Payable(Engine& engine, const LockDetails& lockDetails,
                              const ISystemProperty& systemProperty) {
    if (PastTopLevel(systemProperty)) {
        return false;
    }
    return !lockDetails.useCoins || ResourceManager::Money(engine) >= lockDetails.unlockCoins;
}

UpgradePurchase::Outcome UpgradePurchase::Buy(Engine& engine, const OfferSource& offer,
                                              Install install, VideoPayment& video) {
    const std::optional<Offer> shown = offer();
    if (!shown || !Payable(engine, shown->lockDetails, shown->systemProperty)) {
        return Outcome::Refused;
    }
    // Coins are taken and entered in the ledger before the install, so handlers of the upgrade
    // event run after the payment. Payable has already made sure that the price is covered.
    if (shown->lockDetails.useCoins) {
        ResourceManager::SetMoney(engine,
                                  ResourceManager::Money(engine) - shown->lockDetails.unlockCoins);
        PurchaseLedger::Of(engine).coinsById[shown->systemProperty.Id()] +=
            shown->lockDetails.unlockCoins;
        install(shown->systemProperty);
        return Outcome::Bought;
    }
    if (!video.Available()) {
        video.ReportUnavailable();
        return Outcome::NoVideo;
    }
    // Both callables are captured by value, since the callback may run after Buy has returned. If
    // the offer is gone by then, nothing is installed.
    video.Watch([offer, install = std::move(install)](bool watched) {
        if (!watched) {
            return;
        }
        if (const std::optional<Offer> now = offer(); now && !PastTopLevel(now->systemProperty)) {
            install(now->systemProperty);
        }
    });
    return Outcome::WatchingVideo;
}

}  // namespace slicefall
