#include "game/startup/AdsSetup.h"

#include <memory>

#include "backends/desktop/DesktopToast.h"
#include "backends/desktop/ToastOverlay.h"
#include "backends/simulated_ads/SimulatedAdOverlay.h"
#include "backends/simulated_ads/SimulatedFallbackAdNetwork.h"
#include "backends/simulated_ads/SimulatedPrimaryAdNetwork.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AndroidUtils.h"
#include "game/ads/GameSettings.h"

namespace slicefall {

std::vector<std::string> AdsSetup::ChoiceNames() {
    return {"none", "primary", "fallback", "both"};
}

std::optional<AdsChoice> AdsSetup::ParseChoice(std::string_view text) {
    const std::vector<std::string> names = ChoiceNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) {
            return static_cast<AdsChoice>(i);
        }
    }
    return std::nullopt;
}

void AdsSetup::Install(Engine& engine, const DataFile& data, AdsChoice choice) {
    AdsManager::SetSettings(GameSettings::FromData(data));
    const bool primaryFill = choice == AdsChoice::Primary || choice == AdsChoice::Both;
    const bool fallbackFill = choice == AdsChoice::Fallback || choice == AdsChoice::Both;
    auto primary = std::make_shared<SimulatedPrimaryAdNetwork>(engine, primaryFill);
    auto fallback = std::make_shared<SimulatedFallbackAdNetwork>(engine, fallbackFill);
    AdsManager::SetNetworks(primary, fallback);
    // The manager starts the networks itself, and only once the consent answer is stored.
    engine.CreateObject("Ads Manager").AddBehaviour<AdsManager>();

    // The manager outlives scene changes, and so must what shows its videos and notices.
    SimulatedAdOverlay& overlay = SimulatedAdOverlay::Create(engine);
    overlay.SetNetworks(primary, fallback);
    overlay.Object().SetSurvivesSceneChange(true);
    ToastOverlay& toastOverlay = ToastOverlay::Create(engine);
    toastOverlay.Object().SetSurvivesSceneChange(true);

    auto toast = std::make_shared<DesktopToast>();
    toast->SetPresenter([target = Ref<ToastOverlay>(toastOverlay)](const std::string& message) {
        if (target) {
            target->Show(message);
        }
    });
    AndroidUtils::SetToast(std::move(toast));

    engine.GetLog().Info(std::string("Simulated ads: primary network ") +
                         (primaryFill ? "with" : "without") + " videos, fallback network " +
                         (fallbackFill ? "with" : "without") + " videos");
}

}  // namespace slicefall
