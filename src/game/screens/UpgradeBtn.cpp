#include "game/screens/UpgradeBtn.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiText.h"
#include "game/progression/ResourceManager.h"
#include "game/screens/ShortNumber.h"

namespace slicefall {

void UpgradeBtn::SetPriceWidgets(UiText* priceTxt, SceneObject* priceGroup,
                                 SceneObject* watchVideoGroup) {
    _priceTxt = priceTxt;
    _priceGroup = priceGroup;
    _watchVideoGroup = watchVideoGroup;
}

void UpgradeBtn::SetUseCoins(bool useCoins) {
    if (SceneObject* group = _priceGroup.Get()) {
        group->SetActive(useCoins);
    }
    if (SceneObject* group = _watchVideoGroup.Get()) {
        group->SetActive(!useCoins);
    }
    _useCoins = useCoins;
}

void UpgradeBtn::ShowTerms(const LockDetails& lockDetails) {
    if (lockDetails.useCoins) {
        if (UiText* price = _priceTxt.Get()) {
            price->SetText(ShortNumber::Format(lockDetails.unlockCoins));
        }
    }
    SetUseCoins(lockDetails.useCoins);
}

void UpgradeBtn::OnFrame() {
    SetIntractable(!_useCoins || ResourceManager::Money() >= OfferedLockDetails().unlockCoins);
}

}  // namespace slicefall
