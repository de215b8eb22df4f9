/*
 * Pays three times the pop-up's money, multiplied through SaturatingMoney, when PayAfterVideo runs
 * the callback and the pop-up still exists.
 */
#include "screens/OfflineRewardsPopUp.h"

#include "progression/SaturatingMoney.h"
#include "screens/RewardPayout.h"

namespace slicefall {

void OfflineRewardsPopUp::OnClickReward() {
    Ref<OfflineRewardsPopUp> self = this;
    RewardPayout::PayAfterVideo([self] {
        if (self) {
            self->Pay(SaturatingMoney::Times(self->_money, 3));
        }
    });
}

}  // namespace slicefall
