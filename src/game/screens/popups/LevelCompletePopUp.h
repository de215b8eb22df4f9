#pragma once

#include <cstdint>

#include "game/screens/popups/RewardPopUpBase.h"

namespace slicefall {

// A finished level's reward: claim it, or triple it with a video. Either completes the level.
class LevelCompletePopUp : public RewardPopUpBase {
  public:
    static constexpr float CLAIM_DELAY = 2.0f;
    static constexpr const char* ACTIVATE_CLAIM_CALL = "ActivateClam";

    void SetWidgets(UiText* moneyTxt, Button* clamBtn, UiText* lvlTxt, Template moneyBlashEffect);

    std::int32_t Level() const { return _level; }
    // Also sets the reward of that level.
    void SetLevel(std::int32_t level);

    void Show(bool animate, Action completed) override;
    void ActivateClam() { ActivateDelayedButton(); }
    void OnClickClam();
    void OnClickReward();

  private:
    void Payout(std::int32_t amount);

    Ref<UiText> _lvlTxt;
    std::int32_t _level = 0;
};

}  // namespace slicefall
