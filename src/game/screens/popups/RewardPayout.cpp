#include "game/screens/popups/RewardPayout.h"

#include "engine/audio/Audio.h"
#include "game/look/GameSounds.h"

#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/progression/ResourceManager.h"
#include "game/screens/effects/EffectPanel.h"
#include "game/screens/popups/NoAdsMessage.h"
#include "game/screens/popups/UIManager.h"
#include "game/screens/widgets/ShowHidable.h"

namespace slicefall {

void RewardPayout::Pay(ShowHidable& popUp, std::int32_t amount, const Template& burst,
                       const std::function<void()>& afterMoney) {
    // A pop-up on its way out has paid already: another tap on its button while it pops out
    // pays nothing more.
    if (!popUp.Showing() || popUp.CurrentShowState() == ShowState::HideAnimation) {
        return;
    }
    ResourceManager::AddMoney(popUp.GetEngine(), amount);
    Audio::Of(popUp.GetEngine()).Play(GameSounds::REWARD, popUp.GetEngine());
    if (afterMoney) {
        afterMoney();
    }
    if (burst.build) {
        // On the effect layer, so the burst outlives the pop-up it came from.
        UIManager* manager = UIManager::Instance(popUp.GetEngine());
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

void RewardPayout::PayAfterVideo(Engine& engine, std::function<void()> pay) {
    if (!AdsManager::IsVideoAvailable(engine)) {
        NoAdsMessage::Show(engine);
        return;
    }
    // Pay itself refuses a pop-up that has paid already and is on its way out.
    AdsManager::ShowVideoAds(engine, [pay = std::move(pay)](bool success) {
        if (success) {
            pay();
        }
    });
}

}  // namespace slicefall
