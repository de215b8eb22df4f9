#pragma once

#include "engine/core/Ref.h"
#include "game/progression/LockDetails.h"
#include "game/progression/SimpleSystemProperty.h"
#include "game/progression/UpgradePurchase.h"
#include "game/screens/SimpleBtn.h"

namespace slicefall {

class UiText;

// What the two upgrade buttons share: a price for coins or a video badge, and being clickable
// only while the offer can be paid (a video upgrade always can).
class UpgradeBtn : public SimpleBtn {
  public:
    void SetPriceWidgets(UiText* priceTxt, SceneObject* priceGroup, SceneObject* watchVideoGroup);

    bool UseCoins() const { return _useCoins; }
    void SetUseCoins(bool useCoins);

    // The offer on show, read anew at each call: a video pays for what shows when it ends.
    UpgradePurchase::OfferSource Offer();

  protected:
    // The terms of the offer on show.
    virtual const LockDetails& OfferedLockDetails() const = 0;
    // The level the offer unlocks.
    virtual const SimpleSystemProperty& OfferedProperty() const = 0;
    // Shows the price when it is paid in coins (a video offer keeps the old text), then
    // switches between the price and the video badge.
    void ShowTerms(const LockDetails& lockDetails);
    void OnFrame() override;

  private:
    // Paid the way the button shows: coins or the video badge.
    LockDetails TermsOnShow() const;

    Ref<UiText> _priceTxt;
    Ref<SceneObject> _priceGroup;
    Ref<SceneObject> _watchVideoGroup;
    bool _useCoins = false;
};

}  // namespace slicefall
