/*
 * Builds the two simulated networks and the toast, hands them to the ads setup, then creates the
 * two overlays and connects them to what they show. The returned struct shares ownership of the
 * networks and refers to the overlays through Ref handles.
 */
#include "app/DesktopAds.h"

#include <string>

#include "backends/desktop/DesktopToast.h"
#include "backends/desktop/ToastOverlay.h"
#include "backends/simulated_ads/SimulatedAdOverlay.h"
#include "backends/simulated_ads/SimulatedFallbackAdNetwork.h"
#include "backends/simulated_ads/SimulatedPrimaryAdNetwork.h"
#include "engine/data/DataFile.h"
#include "engine/scene/Engine.h"
#include "game/startup/AdsSetup.h"

namespace slicefall {

DesktopAds DesktopAds::Install(Engine& engine, const DataFile& data, bool primaryFill,
                               bool fallbackFill) {
    DesktopAds ads;
    ads.primary = std::make_shared<SimulatedPrimaryAdNetwork>(engine, primaryFill);
    ads.fallback = std::make_shared<SimulatedFallbackAdNetwork>(engine, fallbackFill);
    auto toast = std::make_shared<DesktopToast>();
    AdsSetup::Install(engine, data, ads.primary, ads.fallback, toast);

    SimulatedAdOverlay& overlay = SimulatedAdOverlay::Create(engine);
    overlay.SetNetworks(ads.primary, ads.fallback);
    overlay.Object().SetSurvivesSceneChange(true);
    ToastOverlay& toastOverlay = ToastOverlay::Create(engine);
    toastOverlay.Object().SetSurvivesSceneChange(true);
    // The setup already holds this toast, so the presenter reaches it through the shared pointer.
    // Capturing a Ref means a message that comes when the overlay is gone is dropped.
    toast->SetPresenter([target = Ref<ToastOverlay>(toastOverlay)](const std::string& message) {
        if (target) {
            target->Show(message);
        }
    });
    ads.overlay = overlay;
    ads.toastOverlay = toastOverlay;
    return ads;
}

// The function copies the Ref, not this struct, so it may outlive a local DesktopAds; with no
// overlay it answers false.
std::function<bool()> DesktopAds::VideoOnScreen() const {
    return [shown = overlay] { return shown && shown->IsVisible(); };
}

}  // namespace slicefall
