/*
 * Runs an offer of money for a video. Show displays the pop-up, loads the current reward amount
 * and hides the decline button, which a scheduled call brings back after LOOSE_DELAY.
 * OnClickReward hands the payment to RewardPayout as a callback, while OnClickLoose just hides the
 * pop-up.
 */
#include "screens/RewardPopUp.h"

#include <string>

#include "platform/Button.h"
#include "platform/SceneObject.h"
#include "platform/UiText.h"
#include "progression/SystemManager.h"
#include "screens/RewardPayout.h"

namespace slicefall {

void RewardPopUp::SetWidgets(UiText* moneyTxt, Button* looseBtn, Template moneyBlashEffect) {
    _moneyTxt = moneyTxt;
    _looseBtn = looseBtn;
    _moneyBlashEffect = std::move(moneyBlashEffect);
}

void RewardPopUp::SetMoney(std::int32_t money) {
    _money = money;
    if (UiText* text = _moneyTxt.Get()) {
        text->SetText(std::to_string(money));
    }
}

void RewardPopUp::Show(bool animate, Action completed) {
    ShowHidable::Show(animate, std::move(completed));
    SetMoney(SystemManager::GetRewardAmount());
    if (Button* decline = _looseBtn.Get()) {
        decline->Object().SetActive(false);
    }
    Ref<RewardPopUp> self = this;
    // A call left from an earlier Show would bring the button back too soon, so the 2.5 seconds
    // start afresh.
    CancelScheduledCall(ACTIVATE_LOOSE_CALL);
    ScheduleCall(ACTIVATE_LOOSE_CALL, LOOSE_DELAY, [self] {
        if (self) {
            self->ActivateLoose();
        }
    });
}

void RewardPopUp::ActivateLoose() {
    if (Button* decline = _looseBtn.Get()) {
        decline->Object().SetActive(true);
    }
}

void RewardPopUp::OnClickLoose() {
    if (Showing()) {
        Hide(true, nullptr);
    }
}

void RewardPopUp::OnClickReward() {
    Ref<RewardPopUp> self = this;
    // The callback reads _money when it runs, not at the click.
    RewardPayout::PayAfterVideo(*this, [self] {
        if (self) {
            RewardPayout::Pay(*self, self->_money, self->_moneyBlashEffect);
        }
    });
}

}  // namespace slicefall
