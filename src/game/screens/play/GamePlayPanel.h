#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"

namespace slicefall {

class Cutter;
class CutterTileUI;
class ISystemProperty;
class MainUpgradeBtn;
class RectTransform;
class RewardTile;
class SimpleBtn;
class Slider;
class UiText;

// The screen of play: a tile per active cutter, the global upgrades, the level display
// with its complete button, the periodic reward tile and the coins that fly to the money
// counter after a collect.
class GamePlayPanel : public Behaviour {
  public:
    static constexpr float REWARD_OFFER_SECONDS = 180.0f;
    static constexpr const char* HIDE_REWARD_CALL = "HideReward";

    // A global upgrade's button and the id it sells.
    struct UpgradeButton {
        std::string id;
        MainUpgradeBtn* button = nullptr;
    };

    struct Widgets {
        Template cutterTileTemplate;  // its root carries a CutterTileUI
        RectTransform* cutterContent = nullptr;
        std::vector<UpgradeButton> upgradeBtns;  // in the order they are refreshed
        SceneObject* levelProgressGroup = nullptr;
        SceneObject* levelCompleteBtn = nullptr;
        UiText* levelTxt = nullptr;
        Slider* levelProgressSlider = nullptr;
        RewardTile* rewardTile = nullptr;
        RectTransform* rewardContainer = nullptr;
        RectTransform* coinPoint = nullptr;
        Template coinTemplate;  // its root carries a RectTransform
        RectTransform* coinContainer = nullptr;
    };
    void SetWidgets(Widgets widgets);

    const std::vector<Ref<CutterTileUI>>& Cutters() const { return _cutters; }
    float TimeLeftForReward() const { return _timeLeftForReward; }

    // Flies coins from a screen point to the money counter; pays nothing itself.
    void CollectCoins(std::int32_t coins, Vector2 screenPoint);
    // How many coins a flight of that many coins shows.
    static int CoinCountFor(std::int32_t coins);
    // Empty: every global upgrade's button.
    void RefreshMainProperties(const std::vector<std::string>& properties);
    void OnClickLevelUp();
    void ShowReward();
    void HideReward();

    void MainUpgradeBtnOnClicked(SimpleBtn& button);
    void RewardTileOnClicked(RewardTile& tile);
    void SystemManagerOnPropertyUpgraded(const ISystemProperty& property);
    void CuttersSystemOnCutterActivated(Cutter& cutter);

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    void CreateTile(Cutter& cutter);
    void PlaceCoin(RectTransform& coin, Vector2 from, float progress) const;

    Template _cutterTileTemplate;
    Ref<RectTransform> _cutterContent;
    struct HeldUpgradeButton {
        std::string id;
        Ref<MainUpgradeBtn> button;
    };
    std::vector<HeldUpgradeButton> _upgradeBtns;
    Ref<SceneObject> _levelProgressGroup;
    Ref<SceneObject> _levelCompleteBtn;
    Ref<UiText> _levelTxt;
    // The level-complete button's celebration, when the level is done while on show.
    void Celebrate(SceneObject& levelButton);

    std::int32_t _captionLevel = 0;  // the level `_levelTxt` shows; 0 before the first frame
    // Whether the last frame showed the level done; a scene that opens on it does not celebrate.
    bool _shownCompleted = true;
    Ref<Slider> _levelProgressSlider;
    Ref<RewardTile> _rewardTile;
    Ref<RectTransform> _rewardContainer;
    Ref<RectTransform> _coinPoint;
    Template _coinTemplate;
    Ref<RectTransform> _coinContainer;
    std::vector<Ref<CutterTileUI>> _cutters;
    float _timeLeftForReward = 0.0f;

    std::vector<Connection> _buttonClicks;  // the upgrade buttons and the reward tile
    Connection _propertyUpgraded;
    Connection _cutterActivated;
};

}  // namespace slicefall
