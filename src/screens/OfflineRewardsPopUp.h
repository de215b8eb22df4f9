#pragma once

#include <cstdint>

#include "platform/Ref.h"
#include "platform/Template.h"
#include "screens/ShowHidable.h"

namespace slicefall {

class Button;
class UiText;

// What the cutters earned while the game was closed: claim it, or triple it with a video.
class OfflineRewardsPopUp : public ShowHidable {
  public:
    static constexpr float CLAIM_DELAY = 2.5f;
    static constexpr const char* ACTIVATE_CLAIM_CALL = "ActivateClam";

    void SetWidgets(UiText* moneyTxt, Button* clamBtn, Template moneyBlashEffect);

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
    Template _moneyBlashEffect;
    std::int32_t _money = 0;
};

}  // namespace slicefall
