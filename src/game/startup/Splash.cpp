/*
 * Runs the start-up step as a routine that shows the consent question if it is unanswered, waits
 * until the panel is gone or hidden, and then loads the next scene.
 */
#include "game/startup/Splash.h"

#include <functional>

#include "engine/scene/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/screens/popups/ConsentPanel.h"
#include "game/tutorials/core/SharedUIManager.h"

namespace slicefall {

namespace {

Routine AskThenOpenMain(Ref<Splash> splash) {
    if (!AdsManager::HaveSetupConsent(splash->GetEngine())) {
        ConsentPanel& consent = SharedUIManager::GetConsentPanel(splash->GetEngine());
        consent.Show(true, nullptr);
        // A reference that can be tested, since a panel destroyed during the wait must also end
        // it.
        Ref<ConsentPanel> panel = &consent;
        // Named: g++ 12 destroys a lambda temporary in a co_await expression twice.
        const std::function<bool()> hidden = [panel] { return !panel || !panel->Showing(); };
        co_await Wait::Until(hidden);
    }
    // The splash may have gone during the wait; then no scene is loaded.
    if (splash) {
        splash->GetEngine().LoadScene(Splash::NEXT_SCENE);
    }
}

}  // namespace

void Splash::OnStart() {
    StartRoutine(AskThenOpenMain(this));
}

}  // namespace slicefall
