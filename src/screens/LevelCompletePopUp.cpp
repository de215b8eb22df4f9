/*
 * Shows a finished level's reward and pays it once or, after a video, three times. SetLevel fills
 * in the level and its reward, Show brings up the pop-up with the claim button held back for a
 * while, and both click handlers end in Payout, which hands the money and the level's completion
 * to RewardPayout.
 */
#include "screens/LevelCompletePopUp.h"

#include <string>

#include "platform/Button.h"
#include "platform/SceneObject.h"
#include "platform/UiText.h"
#include "progression/SystemManager.h"
#include "screens/RewardPayout.h"

namespace slicefall {

void LevelCompletePopUp::SetWidgets(UiText* moneyTxt, Button* clamBtn, UiText* lvlTxt,
                                    Template moneyBlashEffect) {
    _moneyTxt = moneyTxt;
    _clamBtn = clamBtn;
    _lvlTxt = lvlTxt;
    _moneyBlashEffect = std::move(moneyBlashEffect);
}

void LevelCompletePopUp::SetLevel(std::int32_t level) {
    _level = level;
    // Overwrites the money, so a caller that wants another amount must call SetMoney after
    // SetLevel.
    SetMoney(SystemManager::GetRewardForLevel(level));
    if (UiText* text = _lvlTxt.Get()) {
        text->SetText("Level " + std::to_string(level));
    }
}

void LevelCompletePopUp::SetMoney(std::int32_t money) {
    _money = money;
    if (UiText* text = _moneyTxt.Get()) {
        text->SetText(std::to_string(money));
    }
}

void LevelCompletePopUp::Show(bool animate, Action completed) {
    ShowHidable::Show(animate, std::move(completed));
    if (Button* claim = _clamBtn.Get()) {
        claim->Object().SetActive(false);
    }
    Ref<LevelCompletePopUp> self = this;
    // Drops a call left from an earlier Show, which could otherwise bring the button up before the
    // new delay is over.
    CancelScheduledCall(ACTIVATE_CLAIM_CALL);
    ScheduleCall(ACTIVATE_CLAIM_CALL, CLAIM_DELAY, [self] {
        if (self) {
            self->ActivateClam();
        }
    });
}

void LevelCompletePopUp::ActivateClam() {
    if (Button* claim = _clamBtn.Get()) {
        claim->Object().SetActive(true);
    }
}

void LevelCompletePopUp::Payout(std::int32_t amount) {
    // The level is completed after the money is added and before the pop-up starts to hide. Pay
    // ignores a pop-up already hiding, so a second tap does not complete another level.
    RewardPayout::Pay(*this, amount, _moneyBlashEffect, [] { SystemManager::CompleteLevel(); });
}

void LevelCompletePopUp::OnClickClam() {
    Payout(_money);
}

void LevelCompletePopUp::OnClickReward() {
    Ref<LevelCompletePopUp> self = this;
    // The amount is worked out when the video has ended, from the money held then.
    RewardPayout::PayAfterVideo(*this, [self] {
        if (self) {
            self->Payout(3 * self->_money);
        }
    });
}

}  // namespace slicefall
