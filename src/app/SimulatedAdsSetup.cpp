/*
 * Puts two simulated networks and a toast behind the ads manager, then creates the overlays that
 * show them. Backend wraps Install in a function that GameAssembly calls later, with the engine
 * and data it has by then. What comes back from that call is the check for a video on screen.
 */
#include "app/SimulatedAdsSetup.h"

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

SimulatedAdsSetup SimulatedAdsSetup::Install(Engine& engine, const DataFile& data,
                                             bool primaryFill, bool fallbackFill) {
    SimulatedAdsSetup ads;
    ads.primary = std::make_shared<SimulatedPrimaryAdNetwork>(engine, primaryFill);
    ads.fallback = std::make_shared<SimulatedFallbackAdNetwork>(engine, fallbackFill);
    auto toast = std::make_shared<DesktopToast>();
    AdsSetup::Install(engine, data, ads.primary, ads.fallback, toast);

    SimulatedAdOverlay& overlay = SimulatedAdOverlay::Create(engine);
    overlay.SetNetworks(ads.primary, ads.fallback);
    overlay.Object().SetSurvivesSceneChange(true);
    ToastOverlay& toastOverlay = ToastOverlay::Create(engine);
    toastOverlay.Object().SetSurvivesSceneChange(true);
    // The manager already holds the toast, which gets its overlay only now. The Ref is tested at
    // each message, so one that comes after the overlay is gone is dropped.
    toast->SetPresenter([target = Ref<ToastOverlay>(toastOverlay)](const std::string& message) {
        if (target) {
            target->Show(message);
        }
    });
    ads.overlay = overlay;
    ads.toastOverlay = toastOverlay;
    engine.GetLog().Info(std::string("Simulated ads: primary network ") +
                         (primaryFill ? "with" : "without") + " videos, fallback network " +
                         (fallbackFill ? "with" : "without") + " videos");
    return ads;
}

GameBackends::Ads SimulatedAdsSetup::Backend(bool primaryFill, bool fallbackFill,
                                             SimulatedAdsSetup* kept) {
    // Captured by value, as this runs after Backend has returned; what `kept` points to must still
    // exist then.
    return [=](Engine& engine, const DataFile& data) {
        const SimulatedAdsSetup ads = Install(engine, data, primaryFill, fallbackFill);
        if (kept != nullptr) {
            *kept = ads;
        }
        return ads.VideoOnScreen();
    };
}

std::function<bool()> SimulatedAdsSetup::VideoOnScreen() const {
    // Copies the Ref rather than `this`, because Backend's `ads` is gone once its function
    // returns; without an overlay the answer is false.
    return [shown = overlay] { return shown && shown->IsVisible(); };
}

}  // namespace slicefall
