/*
 * Keeps an offline reward in the preferences from the moment it is offered until it is paid, so
 * closing the game without claiming loses nothing. Offer adds new earnings to the stored amount,
 * saves the sum and displays it; both buttons pay through the base's Pay and clear the stored
 * amount in its after-money step.
 */
#include "game/screens/popups/OfflineRewardsPopUp.h"

#include <algorithm>
#include <limits>

#include "engine/ui/UiText.h"

#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"
#include "game/progression/SaturatingMoney.h"
#include "game/screens/popups/RewardPayout.h"

namespace slicefall {

namespace {
std::string TwoDigits(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

void SetUnclaimed(Engine& engine, std::int32_t amount) {
    PrefManager::SetInt(engine, PrefKeys::OFFERED_OFFLINE_REWARD.name, amount);
}
}  // namespace

void OfflineRewardsPopUp::SetWidgets(UiText* moneyTxt, Button* clamBtn, Template moneyBlashEffect,
                                     UiText* awayTxt) {
    SetRewardWidgets(moneyTxt, clamBtn, std::move(moneyBlashEffect));
    _awayTxt = awayTxt;
}

void OfflineRewardsPopUp::Offer(std::int32_t earned, std::int64_t awaySeconds) {
    // With 300 still unclaimed and 200 newly earned, 500 is displayed and stored. The away time
    // set below covers only the latest absence, not the one that earned the 300.
    SetMoney(SaturatingMoney::Add(Unclaimed(GetEngine()), earned));
    SetUnclaimed(GetEngine(), _money);
    SetAwaySeconds(awaySeconds);
    // A pop-up already open just takes the new amount and time; showing it again would restart the
    // button's delay.
    if (!Showing()) {
        Show(true, nullptr);
    }
}

std::int32_t OfflineRewardsPopUp::Unclaimed(Engine& engine) {
    return PrefManager::GetIntIn(engine, PrefKeys::OFFERED_OFFLINE_REWARD.name, 0, 0,
                                 std::numeric_limits<std::int32_t>::max());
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
        // Whole units are cut, not rounded: 7,559 s gives 2 h, and the remaining 359 s give 5 min,
        // so "Away 2 h 05 min".
        return "Away " + std::to_string(s / kHour) + " h " + TwoDigits(s % kHour / kMinute) +
               " min";
    }
    return "Away " + std::to_string(s / kDay) + " d " + TwoDigits(s % kDay / kHour) + " h";
}

// The money and the cleared offer reach the save in the same frame.
void OfflineRewardsPopUp::OnClickClam() {
    // Clearing inside Pay's step means a refused tap leaves the stored offer untouched.
    Pay(_money, [&engine = GetEngine()] { SetUnclaimed(engine, 0); });
}

void OfflineRewardsPopUp::OnClickReward() {
    Ref<OfflineRewardsPopUp> self = this;
    RewardPayout::PayAfterVideo(GetEngine(), [self] {
        if (self) {
            // The amount is read when the video ends, so an offer that grew meanwhile is tripled
            // in full.
            self->Pay(SaturatingMoney::Times(self->_money, 3),
                      [&engine = self->GetEngine()] { SetUnclaimed(engine, 0); });
        }
    });
}

}  // namespace slicefall
