/*
 * Holds only the engine reference and passes each call straight on, so availability is looked up
 * afresh every time and the callback is moved on to the ad manager.
 */
#include "game/screens/popups/AdsVideoPayment.h"

#include <utility>

#include "game/ads/AdsManager.h"
#include "game/screens/popups/NoAdsMessage.h"

namespace slicefall {

bool AdsVideoPayment::Available() {
    return AdsManager::IsVideoAvailable(_engine);
}

void AdsVideoPayment::Watch(std::function<void(bool)> watched) {
    AdsManager::ShowVideoAds(_engine, std::move(watched));
}

void AdsVideoPayment::ReportUnavailable() {
    NoAdsMessage::Show(_engine);
}

}  // namespace slicefall
