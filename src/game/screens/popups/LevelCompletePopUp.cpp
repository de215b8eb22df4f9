/*
 * Derives a finished level's reward from its number, then pays it once for a claim or three times
 * over for a watched video. Both buttons end in Payout, which gives the base's Pay a step that
 * completes the level. That step runs only if Pay accepts the payout, so a second tap during the
 * hide neither pays nor completes another level.
 */
#include "game/screens/popups/LevelCompletePopUp.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/look/Juice.h"
#include "game/progression/SaturatingMoney.h"
#include "game/progression/SystemManager.h"
#include "game/screens/popups/RewardPayout.h"

namespace slicefall {

void LevelCompletePopUp::SetWidgets(UiText* moneyTxt, Button* clamBtn, UiText* lvlTxt,
                                    Template moneyBlashEffect) {
    SetRewardWidgets(moneyTxt, clamBtn, std::move(moneyBlashEffect));
    _lvlTxt = lvlTxt;
}

void LevelCompletePopUp::SetLevel(std::int32_t level) {
    _level = level;
    SetMoney(SystemManager::GetRewardForLevel(GetEngine(), level));
    if (UiText* text = _lvlTxt.Get()) {
        text->SetText("Level " + std::to_string(level));
    }
}

void LevelCompletePopUp::Show(bool animate, Action completed) {
    ShowWithDelayedButton(animate, std::move(completed), ACTIVATE_CLAIM_CALL, CLAIM_DELAY);
}

void LevelCompletePopUp::Payout(std::int32_t amount) {
    Pay(amount, [this] {
        SystemManager::CompleteLevel(GetEngine());
        // Confetti over the window as it goes, beside the burst every reward gets.
        const Canvas* canvas = Canvas::Of(Object());
        if (const auto* rect = GetBehaviour<RectTransform>();
            rect != nullptr && canvas != nullptr) {
            const auto corners = rect->GetWorldCorners();
            // The midpoint of two opposite corners is the centre wherever the pivot lies: (0, 0)
            // and (4, 2) give (2, 1).
            const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
            Juice::Of(GetEngine()).Celebrate({centre.x, centre.y}, canvas->ScaleFactor());
        }
    });
}

void LevelCompletePopUp::OnClickClam() {
    Payout(_money);
}

void LevelCompletePopUp::OnClickReward() {
    // The pop-up may be gone when the video ends, so the callback tests a Ref before it touches a
    // member.
    Ref<LevelCompletePopUp> self = this;
    RewardPayout::PayAfterVideo(GetEngine(), [self] {
        if (self) {
            self->Payout(SaturatingMoney::Times(self->_money, 3));
        }
    });
}

}  // namespace slicefall
