/*
 * Keeps a button's price display, payment mode and clickability in step: ShowTerms writes the
 * price and sets the mode, and OnFrame tests each frame whether the terms on show can be paid.
 */
#include "game/screens/UpgradeBtn.h"

#include <optional>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiText.h"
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

UpgradePurchase::OfferSource UpgradeBtn::Offer() {
    Ref<UpgradeBtn> self = this;
    // Holds a Ref rather than a bare this, so that a call made after the button is gone yields
    // nullopt instead of an offer.
    return [self]() -> std::optional<UpgradePurchase::Offer> {
        if (!self) {
            return std::nullopt;
        }
        return UpgradePurchase::Offer{self->TermsOnShow(), self->OfferedProperty()};
    };
}

LockDetails UpgradeBtn::TermsOnShow() const {
    LockDetails terms = OfferedLockDetails();
    // The mode on show wins over the one in the offer, since SetUseCoins can change it without new
    // terms.
    terms.useCoins = _useCoins;
    return terms;
}

void UpgradeBtn::OnFrame() {
    SetIntractable(UpgradePurchase::Payable(TermsOnShow(), OfferedProperty()));
}

}  // namespace slicefall
