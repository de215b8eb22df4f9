/*
 * Connects one cutter to the widgets of its tile. The widgets come first, then the cutter: binding
 * aims the followers and fills the upgrade buttons, and quietly skips widgets it does not have.
 * After that, clicks change the cutter or the money, the cutter's upgrade event refreshes the
 * button concerned, and the frame update copies the balance to the collect button. Widgets and
 * cutter are held through Refs and checked before use, so the tile outlives the loss of any of
 * them.
 */
#include "game/screens/play/CutterTileUI.h"

#include "engine/audio/Audio.h"
#include "game/look/GameSounds.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/UpgradePurchase.h"
#include "game/screens/buttons/CollectButton.h"
#include "game/screens/buttons/PartUpgradeBtn.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/popups/AdsVideoPayment.h"
#include "game/screens/widgets/ExpandButton.h"
#include "game/screens/widgets/FollowerUI.h"

namespace slicefall {

void CutterTileUI::SetWidgets(const Widgets& widgets) {
    std::copy(widgets.upgradeBtns.begin(), widgets.upgradeBtns.end(), _upgradeBtns.begin());
    _expandBtn = widgets.expandBtn;
    _collectBtn = widgets.collectBtn;
    _bottomFollower = widgets.bottomFollower;
    _topFollower = widgets.topFollower;
}

void CutterTileUI::SetCutter(Cutter* cutter) {
    // Checked before anything is changed, so a refused call leaves the tile as it was.
    if (_bound || cutter == nullptr) {
        throw std::logic_error("not implemented");
    }
    _bound = true;
    _cutter = cutter;
    _cutterUpgraded = Listen(
        cutter->PropertyUpgraded(),
        [this](Cutter& from, const ISystemProperty& p) { CutterOnPropertyUpgraded(from, p); });
    if (FollowerUI* follower = _bottomFollower.Get()) {
        follower->SetTarget(cutter->BottomTargetPoint());
    }
    if (FollowerUI* follower = _topFollower.Get()) {
        follower->SetTarget(cutter->TopTargetPoint());
    }
    // The empty list fills every upgrade button at once; later refreshes name the one property
    // that changed.
    RefreshProperties({});
}

CutterTileUI::UpgradeBtns CutterTileUI::UpgradeButtons() const {
    UpgradeBtns buttons{};
    std::transform(_upgradeBtns.begin(), _upgradeBtns.end(), buttons.begin(),
                   [](const Ref<PartUpgradeBtn>& button) { return button.Get(); });
    return buttons;
}

void CutterTileUI::RefreshProperties(const std::vector<std::string>& properties) {
    Cutter* cutter = _cutter.Get();
    if (cutter == nullptr) {
        return;
    }
    std::vector<std::string> all;
    if (properties.empty()) {
        for (const CutterUpgrade& row : CutterUpgrades::ALL) {
            all.emplace_back(row.id);
        }
    }
    for (const std::string& id : properties.empty() ? all : properties) {
        const CutterUpgrade* row = CutterUpgrades::Find(id);
        // The row's tileRow, not its place in the table, picks the button. An unknown id or a
        // missing button is skipped, and the remaining ids are still refreshed.
        PartUpgradeBtn* target = row != nullptr ? _upgradeBtns.at(row->tileRow).Get() : nullptr;
        if (target == nullptr) {
            continue;
        }
        LockDetails lockDetails;
        // Fills lockDetails as well as returning the property, so it must run before the view
        // model is put together.
        SimpleSystemProperty property = cutter->GetUpgradeProperty(id, lockDetails);
        target->SetMViewModel({lockDetails, std::move(property)});
    }
}

void CutterTileUI::OnClickExpandButton() {
    if (ExpandButton* expand = _expandBtn.Get()) {
        expand->SetExpand(!expand->Expand());
    }
}

void CutterTileUI::PropertyBtnOnClicked(SimpleBtn& button) {
    // The click event hands over the base type; a button that is no PartUpgradeBtn has no offer to
    // buy and is ignored.
    auto* upgrade = dynamic_cast<PartUpgradeBtn*>(&button);
    Cutter* cutter = _cutter.Get();
    if (upgrade == nullptr || cutter == nullptr) {
        return;
    }
    // The purchase gets a Ref, so the new level is dropped if the cutter no longer exists when the
    // callback runs.
    Ref<Cutter> owner = cutter;
    AdsVideoPayment video(GetEngine());
    const UpgradePurchase::Outcome outcome = UpgradePurchase::Buy(
        GetEngine(), upgrade->Offer(),
        [owner](const ISystemProperty& level) {
            if (owner) {
                owner->UpdateProperty(level);
            }
        },
        video);
    // Only the outcome Bought gets the button's feedback. The new level itself reaches the button
    // through the cutter's upgrade event.
    if (outcome == UpgradePurchase::Outcome::Bought) {
        upgrade->ShowBought();
    }
}

void CutterTileUI::CollectBtnOnClicked(SimpleBtn& button) {
    Cutter* cutter = _cutter.Get();
    if (cutter == nullptr) {
        return;
    }
    // Read before the balance is cleared, since the payment, and the number of flying coins,
    // depend on it.
    const std::int32_t collected = cutter->CollectedBalance();
    if (collected == 0) {
        return;
    }
    // Cleared before the money is added, so whatever reacts to the new total already sees the
    // balance emptied and the same coins cannot be collected twice.
    cutter->SetCollectedBalance(0);
    ResourceManager::AddMoney(GetEngine(), collected);
    Audio::Of(GetEngine()).Play(GameSounds::COLLECT, GetEngine());
    if (GamePlayPanel* panel = _gamePlayPanel.Get()) {
        // The coins start from the button that was clicked. Without a panel the money is still
        // paid, just with no flight.
        const Vector3 at = button.GetTransform().Position();
        panel->CollectCoins(collected, {at.x, at.y});
    }
}

void CutterTileUI::CutterOnPropertyUpgraded(Cutter&, const ISystemProperty& property) {
    RefreshProperties({property.Id()});
}

void CutterTileUI::OnStart() {
    if (CollectButton* collect = _collectBtn.Get()) {
        _buttonClicks.push_back(
            Listen(collect->Clicked(), [this](SimpleBtn& b) { CollectBtnOnClicked(b); }));
    }
    for (const CutterUpgrade& row : CutterUpgrades::ALL) {
        // Widgets must be set by now: a button missing here gets no click listener later.
        if (PartUpgradeBtn* upgrade = _upgradeBtns.at(row.tileRow).Get()) {
            _buttonClicks.push_back(
                Listen(upgrade->Clicked(), [this](SimpleBtn& b) { PropertyBtnOnClicked(b); }));
        }
    }
    if (ExpandButton* expand = _expandBtn.Get()) {
        expand->SetExpand(true);
    }
}

void CutterTileUI::OnFrame() {
    Cutter* cutter = _cutter.Get();
    if (cutter == nullptr) {
        return;
    }
    if (CollectButton* collect = _collectBtn.Get()) {
        collect->SetMoney(cutter->CollectedBalance());
        collect->SetHighlighting(cutter->CurrentState() == Cutter::State::Wait);
        collect->SetFullness(cutter->CollectedBalance(), cutter->MaxBalance());
    }
    ExpandButton* expand = _expandBtn.Get();
    if (expand == nullptr) {
        return;
    }
    // An open tile shows its upgrades itself, so the highlight is only worked out while it is
    // folded.
    if (expand->Expand()) {
        expand->SetHighlighting(false);
        return;
    }
    bool affordable = false;
    for (const PartUpgradeBtn* upgrade : UpgradeButtons()) {
        if (upgrade != nullptr) {
            const PartUpgradeBtn::ViewModel& offer = upgrade->MViewModel();
            // Only offers paid in coins count, so an upgrade on offer for a video does not light
            // up the fold button. One payable offer among them is enough.
            affordable = affordable || (offer.lockDetails.useCoins &&
                                        UpgradePurchase::Payable(GetEngine(), offer.lockDetails,
                                                                 offer.systemProperty));
        }
    }
    expand->SetHighlighting(affordable);
}

}  // namespace slicefall
