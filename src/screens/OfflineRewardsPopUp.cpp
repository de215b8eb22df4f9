#include "screens/OfflineRewardsPopUp.h"

#include "screens/RewardPayout.h"

namespace slicefall {

void OfflineRewardsPopUp::OnClickReward() {
    Ref<OfflineRewardsPopUp> self = this;
    RewardPayout::PayAfterVideo([self] {
        if (self) {
            self->Pay(3 * self->_money);
        }
    });
}

}  // namespace slicefall
