/*
 * Finds the button at creation, then on every OnAfterFrame call makes it interactable exactly
 * while a video is available.
 */
#include "game/ads/DisableButtonIfNoAds.h"

#include "game/ads/AdsManager.h"

namespace slicefall {

void DisableButtonIfNoAds::OnCreate() {
    _button = GetBehaviour<Button>();
}

void DisableButtonIfNoAds::OnAfterFrame() {
    if (Button* button = _button.Get()) {
        button->SetInteractable(AdsManager::IsVideoAvailable(GetEngine()));
    }
}

}  // namespace slicefall
