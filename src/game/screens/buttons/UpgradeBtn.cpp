/*
 * Keeps the price display, payment mode and clickability of an upgrade button in step, and plays
 * the response to a purchase or a refused tap. Whether the offer can be paid is worked out at
 * creation, when the money changes and at the end of SetUseCoins, which ShowTerms also passes
 * through. A subclass must therefore store its new offer before it calls ShowTerms.
 */
#include "game/screens/buttons/UpgradeBtn.h"

#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/look/GameSounds.h"
#include "game/look/Juice.h"
#include "game/progression/ResourceManager.h"
#include "game/screens/widgets/ShortNumber.h"
#include "game/screens/widgets/UiJolt.h"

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
    // Comes after _useCoins is set, as TermsOnShow reads it; the other order would test the
    // previous mode.
    ShowPayable();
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
    // The captured Ref turns a call made after the button is gone into nullopt.
    return [self]() -> std::optional<UpgradePurchase::Offer> {
        if (!self) {
            return std::nullopt;
        }
        return UpgradePurchase::Offer{self->TermsOnShow(), self->OfferedProperty()};
    };
}

LockDetails UpgradeBtn::TermsOnShow() const {
    LockDetails terms = OfferedLockDetails();
    // SetUseCoins can switch the mode on its own, so the mode shown overrides the one stored in
    // the offer.
    terms.useCoins = _useCoins;
    return terms;
}

void UpgradeBtn::OnCreate() {
    SimpleBtn::OnCreate();
    if (Button* button = GetBehaviour<Button>()) {
        _refused = Listen(button->Refused(), [this] { ShowRefused(); });
    }
    _moneyChanged =
        Listen(ResourceManager::MoneyChanged(GetEngine()), [this](std::int32_t) { ShowPayable(); });
    // The listener reports only later changes, so the state at creation needs this first call.
    ShowPayable();
}

void UpgradeBtn::ShowBought() {
    Engine& engine = GetEngine();
    Audio::Of(engine).Play(GameSounds::UPGRADE, engine);
    Juice& juice = Juice::Of(engine);
    const RectTransform* rect = GetBehaviour<RectTransform>();
    const Canvas* canvas = Canvas::Of(Object());
    if (rect != nullptr && canvas != nullptr) {
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 40) and
        // (300, 120) give (200, 80).
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        juice.PurchaseBurst({centre.x, centre.y}, canvas->ScaleFactor());
    }
    if (UiText* level = LevelText()) {
        UiJolt::On(*level).Pop(juice.Look().levelPop);
    }
}

void UpgradeBtn::ShowRefused() {
    Engine& engine = GetEngine();
    Audio::Of(engine).Play(GameSounds::REFUSED, engine);
    // In video mode the price group is switched off, so only a coin price shakes.
    if (UiText* price = _priceTxt.Get(); price != nullptr && _useCoins) {
        UiJolt::On(*price).Shake(Juice::Of(engine).Look().refused);
    }
}

void UpgradeBtn::ShowPayable() {
    SetIntractable(UpgradePurchase::Payable(GetEngine(), TermsOnShow(), OfferedProperty()));
}

}  // namespace slicefall
