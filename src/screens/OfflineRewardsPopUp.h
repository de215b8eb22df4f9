#pragma once

#include "screens/RewardPopUpBase.h"

namespace slicefall {

// What the cutters earned while the game was closed: claim it, or triple it with a video.
class OfflineRewardsPopUp : public RewardPopUpBase {
  public:
    static constexpr float CLAIM_DELAY = 2.5f;
    static constexpr const char* ACTIVATE_CLAIM_CALL = "ActivateClam";

    void SetWidgets(UiText* moneyTxt, Button* clamBtn, Template moneyBlashEffect) {
        SetRewardWidgets(moneyTxt, clamBtn, std::move(moneyBlashEffect));
    }

    void Show(bool animate, Action completed) override {
        ShowWithDelayedButton(animate, std::move(completed), ACTIVATE_CLAIM_CALL, CLAIM_DELAY);
    }
    void ActivateClam() { ActivateDelayedButton(); }
    void OnClickClam() { Pay(_money); }
    void OnClickReward();
};

}  // namespace slicefall
