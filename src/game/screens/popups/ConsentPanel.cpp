#include "game/screens/popups/ConsentPanel.h"

#include "engine/core/UrlOpener.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsManager.h"

namespace slicefall {

void ConsentPanel::Answer(bool consent) {
    // Once the panel is gone no answer can be given; until then, while it leaves too, the last
    // one counts.
    const ShowState state = CurrentShowState();
    if (state == ShowState::Hide) {
        return;
    }
    AdsManager::SetConsentActive(GetEngine(), consent);
    if (AdsManager* manager = AdsManager::Instance(GetEngine())) {
        manager->Init();
    }
    // A second answer while it leaves must not start the hide over and keep the game waiting.
    if (state != ShowState::HideAnimation) {
        Hide(true, nullptr);
    }
}

void ConsentPanel::OnClickPrivacy() {
    const std::string& url = AdsManager::Settings(GetEngine()).privacyPolicyUrl;
    UrlOpener* opener = GetEngine().GetUrlOpener();
    if (opener == nullptr || !opener->Open(url)) {
        GetEngine().GetLog().Warning("Could not open the privacy page '" + url + "'");
    }
}

}  // namespace slicefall
