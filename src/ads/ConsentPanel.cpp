#include "ads/ConsentPanel.h"

#include "ads/AdsManager.h"
#include "platform/Engine.h"

namespace slicefall {

void ConsentPanel::Answer(bool consent) {
    // A second tap while the panel leaves must not store an answer other than the one the
    // networks were started with.
    const ShowState state = CurrentShowState();
    if (state != ShowState::Show && state != ShowState::ShowAnimation) {
        return;
    }
    AdsManager::SetConsentActive(consent);
    if (AdsManager* manager = AdsManager::Instance()) {
        manager->Init();
    }
    Hide(true, nullptr);
}

void ConsentPanel::OnClickPrivacy() {
    const std::string& url = AdsManager::Settings().privacyPolicyUrl;
    if (!UrlOpener::Open(url, _opener)) {
        GetEngine().GetLog().Warning("Could not open the privacy page '" + url + "'");
    }
}

}  // namespace slicefall
