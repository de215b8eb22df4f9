/*
 * Fills in a level's reward and pays it once or three times over, with both buttons meeting in
 * Payout. SetLevel has to run before Show, since it sets the money that is paid.
 */
#include "game/screens/LevelCompletePopUp.h"

#include <string>

#include "engine/ui/UiText.h"
#include "game/progression/SaturatingMoney.h"
#include "game/progression/SystemManager.h"
#include "game/screens/RewardPayout.h"

namespace slicefall {

void LevelCompletePopUp::SetWidgets(UiText* moneyTxt, Button* clamBtn, UiText* lvlTxt,
                                    Template moneyBlashEffect) {
    SetRewardWidgets(moneyTxt, clamBtn, std::move(moneyBlashEffect));
    _lvlTxt = lvlTxt;
}

void LevelCompletePopUp::SetLevel(std::int32_t level) {
    _level = level;
    SetMoney(SystemManager::GetRewardForLevel(level));
    if (UiText* text = _lvlTxt.Get()) {
        text->SetText("Level " + std::to_string(level));
    }
}

void LevelCompletePopUp::Show(bool animate, Action completed) {
    ShowWithDelayedButton(animate, std::move(completed), ACTIVATE_CLAIM_CALL, CLAIM_DELAY);
}

void LevelCompletePopUp::Payout(std::int32_t amount) {
    // Level completion is handed to Pay as a callback, not called here directly.
    Pay(amount, [] { SystemManager::CompleteLevel(); });
}

void LevelCompletePopUp::OnClickClam() {
    Payout(_money);
}

void LevelCompletePopUp::OnClickReward() {
    // The pop-up may be gone when the video ends, in which case nothing is paid. A plain int32
    // product would overflow for rewards above 715,827,882.
    Ref<LevelCompletePopUp> self = this;
    RewardPayout::PayAfterVideo([self] {
        if (self) {
            self->Payout(SaturatingMoney::Times(self->_money, 3));
        }
    });
}

}  // namespace slicefall
