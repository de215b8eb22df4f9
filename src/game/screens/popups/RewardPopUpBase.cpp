/*
 * Keeps what the reward pop-ups share: the amount on offer, a button held back at opening, and the
 * burst used for a payout. A derived Show goes through ShowWithDelayedButton and a derived click
 * through Pay, with _money linking what is displayed to what is paid.
 */
#include "game/screens/popups/RewardPopUpBase.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/screens/popups/RewardPayout.h"

namespace slicefall {

void RewardPopUpBase::SetRewardWidgets(UiText* moneyTxt, Button* delayedBtn,
                                       Template moneyBlashEffect) {
    _moneyTxt = moneyTxt;
    _delayedBtn = delayedBtn;
    _moneyBlashEffect = std::move(moneyBlashEffect);
}

void RewardPopUpBase::SetMoney(std::int32_t money) {
    _money = money;
    if (UiText* text = _moneyTxt.Get()) {
        text->SetText(std::to_string(money));
    }
}

void RewardPopUpBase::ShowWithDelayedButton(bool animate, Action completed, const char* callName,
                                            float delay) {
    // Show goes first: if it throws, the button and any pending call stay as they were.
    ShowHidable::Show(animate, std::move(completed));
    if (Button* button = _delayedBtn.Get()) {
        button->Object().SetActive(false);
    }
    // A call left over from an earlier opening must not reveal the button early.
    CancelScheduledCall(callName);
    // The scheduled call holds a Ref, so it does nothing if the pop-up is gone when the delay
    // ends.
    Ref<RewardPopUpBase> self = this;
    ScheduleCall(callName, delay, [self] {
        if (self) {
            self->ActivateDelayedButton();
        }
    });
}

void RewardPopUpBase::ActivateDelayedButton() {
    if (Button* button = _delayedBtn.Get()) {
        button->Object().SetActive(true);
    }
}

// RewardPayout refuses a pop-up that is hidden or already leaving, and then `afterMoney` does not
// run either.
void RewardPopUpBase::Pay(std::int32_t amount, const std::function<void()>& afterMoney) {
    RewardPayout::Pay(*this, amount, _moneyBlashEffect, afterMoney);
}

}  // namespace slicefall
