#pragma once

#include "game/screens/popups/RewardPopUpBase.h"

namespace slicefall {

// The reward tile's offer: money for a video, or decline it.
class RewardPopUp : public RewardPopUpBase {
  public:
    static constexpr float LOOSE_DELAY = 2.5f;
    static constexpr const char* ACTIVATE_LOOSE_CALL = "ActivateLoose";

    void SetWidgets(UiText* moneyTxt, Button* looseBtn, Template moneyBlashEffect) {
        SetRewardWidgets(moneyTxt, looseBtn, std::move(moneyBlashEffect));
    }

    // Offers the current reward amount.
    void Show(bool animate, Action completed) override;
    void ActivateLoose() { ActivateDelayedButton(); }
    void OnClickLoose();
    void OnClickReward();
};

}  // namespace slicefall
