#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backends/desktop/DesktopToast.h"
#include "backends/desktop/ToastOverlay.h"
#include "backends/simulated_ads/SimulatedAdOverlay.h"
#include "backends/simulated_ads/SimulatedFallbackAdNetwork.h"
#include "backends/simulated_ads/SimulatedPrimaryAdNetwork.h"
#include "engine/core/Ref.h"
#include "engine/data/DataFile.h"
#include "engine/scene/Engine.h"
#include "game/startup/AdsSetup.h"

namespace slicefall::testing {

// The desktop's ads as the app gives them to the game: both simulated networks behind the ads
// manager, the overlay that shows their videos and the toast, all surviving scene changes.
struct SimulatedAds {
    std::shared_ptr<SimulatedPrimaryAdNetwork> primary;
    std::shared_ptr<SimulatedFallbackAdNetwork> fallback;
    Ref<SimulatedAdOverlay> overlay;
    Ref<ToastOverlay> toastOverlay;

    // `videos`: whether both networks have videos to give.
    static SimulatedAds Install(Engine& engine, const DataFile& data, bool videos) {
        SimulatedAds ads;
        ads.primary = std::make_shared<SimulatedPrimaryAdNetwork>(engine, videos);
        ads.fallback = std::make_shared<SimulatedFallbackAdNetwork>(engine, videos);
        auto toast = std::make_shared<DesktopToast>();
        AdsSetup::Install(engine, data, ads.primary, ads.fallback, toast);

        SimulatedAdOverlay& overlay = SimulatedAdOverlay::Create(engine);
        overlay.SetNetworks(ads.primary, ads.fallback);
        overlay.Object().SetSurvivesSceneChange(true);
        ToastOverlay& toastOverlay = ToastOverlay::Create(engine);
        toastOverlay.Object().SetSurvivesSceneChange(true);
        toast->SetPresenter([target = Ref<ToastOverlay>(toastOverlay)](const std::string& message) {
            if (target) {
                target->Show(message);
            }
        });
        ads.overlay = overlay;
        ads.toastOverlay = toastOverlay;
        return ads;
    }

    // What tells the bot that a video covers the screen.
    std::function<bool()> VideoOnScreen() const {
        return [shown = overlay] { return shown && shown->IsVisible(); };
    }
};

}  // namespace slicefall::testing
