#pragma once

#include <cstdint>

#include "platform/Ref.h"
#include "platform/Template.h"
#include "screens/ShowHidable.h"

namespace slicefall {

class Button;
class UiText;

// The reward tile's offer: money for a video, or decline it.
class RewardPopUp : public ShowHidable {
  public:
    static constexpr float LOOSE_DELAY = 2.5f;
    static constexpr const char* ACTIVATE_LOOSE_CALL = "ActivateLoose";

    void SetWidgets(UiText* moneyTxt, Button* looseBtn, Template moneyBlashEffect);

    std::int32_t Money() const { return _money; }
    void SetMoney(std::int32_t money);

    // Offers the current reward amount.
    void Show(bool animate, Action completed) override;
    void ActivateLoose();
    void OnClickLoose();
    void OnClickReward();

  private:
    Ref<UiText> _moneyTxt;
    Ref<Button> _looseBtn;
    Template _moneyBlashEffect;
    std::int32_t _money = 0;
};

}  // namespace slicefall
