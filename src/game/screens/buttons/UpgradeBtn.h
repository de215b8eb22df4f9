#pragma once

#include "engine/core/Ref.h"
#include "game/progression/LockDetails.h"
#include "game/progression/SimpleSystemProperty.h"
#include "game/progression/UpgradePurchase.h"
#include "game/screens/widgets/SimpleBtn.h"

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

    // A purchase went through: the burst at the button, the new level popping, the sound.
    void ShowBought();

  protected:
    // The terms of the offer on show.
    virtual const LockDetails& OfferedLockDetails() const = 0;
    // The level the offer unlocks.
    virtual const SimpleSystemProperty& OfferedProperty() const = 0;
    // Shows the price when it is paid in coins (a video offer keeps the old text), then
    // switches between the price and the video badge.
    void ShowTerms(const LockDetails& lockDetails);
    void OnCreate() override;
    // The text that shows the level bought, popped after a purchase; nullptr for none.
    virtual UiText* LevelText() const { return nullptr; }

  private:
    // A tap while the price is out of reach: the price shakes, tinted, with its sound.
    void ShowRefused();
    // Clickable while the offer can be paid: told when the money or the terms change, not
    // asked every frame.
    void ShowPayable();

    // Paid the way the button shows: coins or the video badge.
    LockDetails TermsOnShow() const;

    Ref<UiText> _priceTxt;
    Ref<SceneObject> _priceGroup;
    Ref<SceneObject> _watchVideoGroup;
    bool _useCoins = false;
    Connection _refused;
    Connection _moneyChanged;
};

}  // namespace slicefall
