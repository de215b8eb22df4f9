#include "game/screens/popups/UIManager.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"
#include "game/progression/SystemManager.h"
#include "game/screens/effects/EffectPanel.h"
#include "game/screens/popups/LevelCompletePopUp.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/screens/popups/PopUpPanel.h"
#include "game/screens/popups/RewardPopUp.h"

namespace slicefall {

namespace {

std::int64_t Now(Engine& engine) {
    return engine.GetClock().NowTicks();
}

}  // namespace

void UIManager::SetScreens(const Screens& screens) {
    _effectPanel = screens.effectPanel;
    _gamePlayPanel = screens.gamePlayPanel;
    _levelCompletePopUp = screens.levelCompletePopUp;
    _rewardPopUp = screens.rewardPopUp;
    _popUpPanel = screens.popUpPanel;
    _offlineRewardPopUp = screens.offlineRewardPopUp;
}

bool UIManager::ShowingPopUp() const {
    return (_rewardPopUp && _rewardPopUp->Showing()) || (_popUpPanel && _popUpPanel->Showing()) ||
           (_levelCompletePopUp && _levelCompletePopUp->Showing()) ||
           (_offlineRewardPopUp && _offlineRewardPopUp->Showing());
}

bool UIManager::FirstTime(Engine& engine) {
    // Only a start writes the key, and only as false: one that cannot be read was written by a
    // game that ran, so its time away is paid rather than skipped.
    return PrefManager::GetBoolIn(engine, PrefKeys::FIRST_TIME.name, true, false);
}

void UIManager::SetFirstTime(Engine& engine, bool firstTime) {
    PrefManager::SetBool(engine, PrefKeys::FIRST_TIME.name, firstTime);
}

std::int64_t UIManager::LastPlayedTime(Engine& engine) {
    return PrefManager::GetLongIn(engine, PrefKeys::LAST_PLAYED_TIME.name, Now(engine), 0,
                                  PrefKeys::MAX_TICKS);
}

void UIManager::SetLastPlayedTime(Engine& engine, std::int64_t ticks) {
    PrefManager::SetLong(engine, PrefKeys::LAST_PLAYED_TIME.name, ticks);
}

void UIManager::OnDestroy() {
    ClearInstance();
}

void UIManager::OnStart() {
    if (!FirstTime(GetEngine())) {
        // Both within years 1 to 9999, so the difference cannot overflow.
        const std::int64_t now = std::clamp<std::int64_t>(Now(GetEngine()), 0, PrefKeys::MAX_TICKS);
        const std::int64_t away =
            now - std::clamp<std::int64_t>(LastPlayedTime(GetEngine()), 0, PrefKeys::MAX_TICKS);
        const std::int64_t wholeSeconds = away / Clock::TICKS_PER_SECOND;
        const auto seconds = static_cast<float>(wholeSeconds);
        if (OfflineRewardsPopUp* popUp = _offlineRewardPopUp.Get()) {
            popUp->Offer(SystemManager::GetOfflineRewards(GetEngine(), seconds), wholeSeconds);
            // In the frame that keeps the offer, so no end of the game can pay this absence
            // twice.
            SetLastPlayedTime(GetEngine(), Now(GetEngine()));
        }
    }
    if (FirstTime(GetEngine())) {
        SetFirstTime(GetEngine(), false);
    }
}

void UIManager::OnFrame() {
    SetLastPlayedTime(GetEngine(), Now(GetEngine()));
}

void UIManager::OnQuit() {
    SetLastPlayedTime(GetEngine(), Now(GetEngine()));
}

}  // namespace slicefall
