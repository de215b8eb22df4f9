#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "game/screens/widgets/ShowHidable.h"

namespace slicefall {

class Button;
class UiText;

// What the three reward pop-ups share: the amount on show, the burst of coins a payout plays,
// and the claim or decline button that is hidden as the pop-up opens and revealed a moment
// later (the video button is there from the start).
class RewardPopUpBase : public ShowHidable {
  public:
    std::int32_t Money() const { return _money; }
    // Shows the amount as a plain number.
    void SetMoney(std::int32_t money);

  protected:
    void SetRewardWidgets(UiText* moneyTxt, Button* delayedBtn, Template moneyBlashEffect);
    // The show, then the delayed button out until the named call brings it back.
    void ShowWithDelayedButton(bool animate, Action completed, const char* callName, float delay);
    void ActivateDelayedButton();
    // Pays `amount` and closes: money in, the burst, the hide.
    void Pay(std::int32_t amount, const std::function<void()>& afterMoney = nullptr);

    std::int32_t _money = 0;

  private:
    Ref<UiText> _moneyTxt;
    Ref<Button> _delayedBtn;
    Template _moneyBlashEffect;
};

}  // namespace slicefall
