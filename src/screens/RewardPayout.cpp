#include "screens/RewardPayout.h"

#include "ads/AdsManager.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "progression/ResourceManager.h"
#include "screens/EffectPanel.h"
#include "screens/NoAdsMessage.h"
#include "screens/ShowHidable.h"
#include "screens/UIManager.h"

namespace slicefall {

void RewardPayout::Pay(ShowHidable& popUp, std::int32_t amount, const Template& burst,
                       const std::function<void()>& afterMoney) {
    // A pop-up on its way out has paid already: another tap on its button while it pops out
    // pays nothing more.
    if (!popUp.Showing() || popUp.CurrentShowState() == ShowState::HideAnimation) {
        return;
    }
    ResourceManager::SetMoney(ResourceManager::Money() + amount);
    if (afterMoney) {
        afterMoney();
    }
    if (burst.build) {
        // On the effect layer, so the burst outlives the pop-up it came from.
        UIManager* manager = UIManager::Instance();
        EffectPanel* effects = manager != nullptr ? manager->GetEffectPanel() : nullptr;
        const Vector3 at = popUp.GetTransform().Position();
        if (effects != nullptr) {
            effects->PlayEffect(burst, at);
        } else {
            popUp.GetEngine().Instantiate(burst, popUp.GetTransform().Parent(), at);
        }
    }
    if (popUp.Showing()) {
        popUp.Hide(true, nullptr);
    }
}

void RewardPayout::PayAfterVideo(ShowHidable& popUp, std::function<void()> pay) {
    if (!AdsManager::IsVideoAvailable()) {
        NoAdsMessage::Show();
        return;
    }
    Ref<ShowHidable> owner = &popUp;
    AdsManager::ShowVideoAds([owner, pay = std::move(pay)](bool success) {
        // A pop-up that has paid and is on its way out (or gone) pays nothing more.
        if (success && owner && owner->Showing() &&
            owner->CurrentShowState() != ShowState::HideAnimation) {
            pay();
        }
    });
}

}  // namespace slicefall
