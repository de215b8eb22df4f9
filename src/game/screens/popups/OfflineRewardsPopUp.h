#pragma once

#include <cstdint>
#include <string>

#include "game/screens/popups/RewardPopUpBase.h"

namespace slicefall {

class Engine;

// What the cutters earned while the game was closed: claim it, or triple it with a video.
class OfflineRewardsPopUp : public RewardPopUpBase {
  public:
    static constexpr float CLAIM_DELAY = 2.5f;
    static constexpr const char* ACTIVATE_CLAIM_CALL = "ActivateClam";

    void SetWidgets(UiText* moneyTxt, Button* clamBtn, Template moneyBlashEffect,
                    UiText* awayTxt = nullptr);

    // Offers what was earned in `awaySeconds` away, together with whatever an earlier start
    // offered and was never claimed. The sum is kept in the save until a claim pays it.
    void Offer(std::int32_t earned, std::int64_t awaySeconds);
    // Offered and not yet claimed.
    static std::int32_t Unclaimed(Engine& engine);

    // How long the game was closed, shown under the amount.
    void SetAwaySeconds(std::int64_t seconds);
    // "Away 45 s", "Away 12 min", "Away 1 h 02 min", "Away 3 d 04 h"; a clock that went back
    // reads as no time away.
    static std::string AwayText(std::int64_t seconds);

    void Show(bool animate, Action completed) override {
        ShowWithDelayedButton(animate, std::move(completed), ACTIVATE_CLAIM_CALL, CLAIM_DELAY);
    }
    void ActivateClam() { ActivateDelayedButton(); }
    void OnClickClam();
    void OnClickReward();

  private:
    Ref<UiText> _awayTxt;
};

}  // namespace slicefall
