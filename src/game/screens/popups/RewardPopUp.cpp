/*
 * Offers a reward that only a watched video pays; the delayed button merely closes the pop-up. The
 * amount is looked up at each opening and kept in _money, which the video callback pays.
 */
#include "game/screens/popups/RewardPopUp.h"

#include "game/progression/SystemManager.h"
#include "game/screens/popups/RewardPayout.h"

namespace slicefall {

void RewardPopUp::Show(bool animate, Action completed) {
    ShowWithDelayedButton(animate, std::move(completed), ACTIVATE_LOOSE_CALL, LOOSE_DELAY);
    SetMoney(SystemManager::GetRewardAmount(GetEngine()));
}

void RewardPopUp::OnClickLoose() {
    if (Showing()) {
        Hide(true, nullptr);
    }
}

void RewardPopUp::OnClickReward() {
    Ref<RewardPopUp> self = this;
    RewardPayout::PayAfterVideo(GetEngine(), [self] {
        if (self) {
            self->Pay(self->_money);
        }
    });
}

}  // namespace slicefall
