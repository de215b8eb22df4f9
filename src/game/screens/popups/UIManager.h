#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/progression/SceneInstance.h"

namespace slicefall {

class Engine;

class EffectPanel;
class GamePlayPanel;
class LevelCompletePopUp;
class OfflineRewardsPopUp;
class PopUpPanel;
class RewardPopUp;

// The way to the game's screens. It also keeps the time of the last frame played, so that
// each start but the very first greets the player with what was earned meanwhile.
class UIManager : public SceneInstance<UIManager> {
  public:
    struct Screens {
        EffectPanel* effectPanel = nullptr;
        // A Ref, made where the panel is built: the play panel sits above the pop-ups that
        // reach this manager, so this module knows it by name only.
        Ref<GamePlayPanel> gamePlayPanel;
        LevelCompletePopUp* levelCompletePopUp = nullptr;
        RewardPopUp* rewardPopUp = nullptr;
        PopUpPanel* popUpPanel = nullptr;
        OfflineRewardsPopUp* offlineRewardPopUp = nullptr;
    };
    void SetScreens(const Screens& screens);

    EffectPanel* GetEffectPanel() const { return _effectPanel.Get(); }
    GamePlayPanel* GetGamePlayPanel() const { return _gamePlayPanel.Get(); }
    LevelCompletePopUp* GetLevelCompletePopUp() const { return _levelCompletePopUp.Get(); }
    RewardPopUp* GetRewardPopUp() const { return _rewardPopUp.Get(); }
    PopUpPanel* GetPopUpPanel() const { return _popUpPanel.Get(); }
    OfflineRewardsPopUp* GetOfflineRewardPopUp() const { return _offlineRewardPopUp.Get(); }

    // Whether any of the four pop-ups is up, its hide animation included.
    bool ShowingPopUp() const;

    static bool FirstTime(Engine& engine);
    static void SetFirstTime(Engine& engine, bool firstTime);
    // Local ticks; the current time when none is stored.
    static std::int64_t LastPlayedTime(Engine& engine);
    static void SetLastPlayedTime(Engine& engine, std::int64_t ticks);

  protected:
    void OnStart() override;
    void OnFrame() override;
    void OnQuit() override;
    void OnDestroy() override;

  private:
    Ref<EffectPanel> _effectPanel;
    Ref<GamePlayPanel> _gamePlayPanel;
    Ref<LevelCompletePopUp> _levelCompletePopUp;
    Ref<RewardPopUp> _rewardPopUp;
    Ref<PopUpPanel> _popUpPanel;
    Ref<OfflineRewardsPopUp> _offlineRewardPopUp;
};

}  // namespace slicefall
