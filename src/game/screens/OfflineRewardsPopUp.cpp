/*
 * Turns the time away into label text and pays three times the amount on show after a watched
 * video. The text goes to a label that is optional, so a pop-up without one just skips it. Both
 * the plain claim and the tripled one end in the base class's Pay, which refuses a pop-up that is
 * already closing.
 */
#include "game/screens/OfflineRewardsPopUp.h"

#include <algorithm>

#include "engine/ui/UiText.h"

#include "game/progression/SaturatingMoney.h"
#include "game/screens/RewardPayout.h"

namespace slicefall {

namespace {
std::string TwoDigits(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}
}  // namespace

void OfflineRewardsPopUp::SetWidgets(UiText* moneyTxt, Button* clamBtn, Template moneyBlashEffect,
                                     UiText* awayTxt) {
    SetRewardWidgets(moneyTxt, clamBtn, std::move(moneyBlashEffect));
    _awayTxt = awayTxt;
}

void OfflineRewardsPopUp::SetAwaySeconds(std::int64_t seconds) {
    if (UiText* text = _awayTxt.Get()) {
        text->SetText(AwayText(seconds));
    }
}

std::string OfflineRewardsPopUp::AwayText(std::int64_t seconds) {
    constexpr std::int64_t kMinute = 60;
    constexpr std::int64_t kHour = 60 * kMinute;
    constexpr std::int64_t kDay = 24 * kHour;
    const std::int64_t s = std::max<std::int64_t>(seconds, 0);
    if (s < kMinute) {
        return "Away " + std::to_string(s) + " s";
    }
    if (s < kHour) {
        return "Away " + std::to_string(s / kMinute) + " min";
    }
    if (s < kDay) {
        // Both parts are cut, not rounded: 3720 s gives 3720 / 3600 = 1 h and 3720 % 3600 / 60 =
        // 02 min.
        return "Away " + std::to_string(s / kHour) + " h " + TwoDigits(s % kHour / kMinute) +
               " min";
    }
    return "Away " + std::to_string(s / kDay) + " d " + TwoDigits(s % kDay / kHour) + " h";
}

void OfflineRewardsPopUp::OnClickReward() {
    // Held weakly, because the pop-up may be gone when the video ends; _money is read then, not at
    // the tap.
    Ref<OfflineRewardsPopUp> self = this;
    RewardPayout::PayAfterVideo([self] {
        if (self) {
            self->Pay(SaturatingMoney::Times(self->_money, 3));
        }
    });
}

}  // namespace slicefall
