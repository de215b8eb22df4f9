#include "screens/OfflineRewardsPopUp.h"

#include <string>

#include "platform/Button.h"
#include "platform/SceneObject.h"
#include "platform/UiText.h"
#include "screens/RewardPayout.h"

namespace slicefall {

void OfflineRewardsPopUp::SetWidgets(UiText* moneyTxt, Button* clamBtn, Template moneyBlashEffect) {
    _moneyTxt = moneyTxt;
    _clamBtn = clamBtn;
    _moneyBlashEffect = std::move(moneyBlashEffect);
}

void OfflineRewardsPopUp::SetMoney(std::int32_t money) {
    _money = money;
    if (UiText* text = _moneyTxt.Get()) {
        text->SetText(std::to_string(money));
    }
}

void OfflineRewardsPopUp::Show(bool animate, Action completed) {
    ShowHidable::Show(animate, std::move(completed));
    if (Button* claim = _clamBtn.Get()) {
        claim->Object().SetActive(false);
    }
    Ref<OfflineRewardsPopUp> self = this;
    CancelScheduledCall(ACTIVATE_CLAIM_CALL);
    ScheduleCall(ACTIVATE_CLAIM_CALL, CLAIM_DELAY, [self] {
        if (self) {
            self->ActivateClam();
        }
    });
}

void OfflineRewardsPopUp::ActivateClam() {
    if (Button* claim = _clamBtn.Get()) {
        claim->Object().SetActive(true);
    }
}

void OfflineRewardsPopUp::Payout(std::int32_t amount) {
    RewardPayout::Pay(*this, amount, _moneyBlashEffect);
}

void OfflineRewardsPopUp::OnClickClam() {
    Payout(_money);
}

void OfflineRewardsPopUp::OnClickReward() {
    Ref<OfflineRewardsPopUp> self = this;
    RewardPayout::PayAfterVideo(*this, [self] {
        if (self) {
            self->Payout(3 * self->_money);
        }
    });
}

}  // namespace slicefall
