#pragma once

#include <cstdint>

#include "platform/Ref.h"
#include "platform/Template.h"
#include "screens/ShowHidable.h"

namespace slicefall {

class Button;
class UiText;

// A finished level's reward: claim it, or triple it with a video. Either completes the level.
class LevelCompletePopUp : public ShowHidable {
  public:
    static constexpr float CLAIM_DELAY = 2.0f;
    static constexpr const char* ACTIVATE_CLAIM_CALL = "ActivateClam";

    void SetWidgets(UiText* moneyTxt, Button* clamBtn, UiText* lvlTxt, Template moneyBlashEffect);

    std::int32_t Level() const { return _level; }
    // Also sets the reward of that level.
    void SetLevel(std::int32_t level);
    std::int32_t Money() const { return _money; }
    void SetMoney(std::int32_t money);

    void Show(bool animate, Action completed) override;
    void ActivateClam();
    void OnClickClam();
    void OnClickReward();

  private:
    void Payout(std::int32_t amount);

    Ref<UiText> _moneyTxt;
    Ref<Button> _clamBtn;
    Ref<UiText> _lvlTxt;
    Template _moneyBlashEffect;
    std::int32_t _level = 0;
    std::int32_t _money = 0;
};

}  // namespace slicefall
