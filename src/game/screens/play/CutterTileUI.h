#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/progression/CutterUpgrades.h"

namespace slicefall {

class CollectButton;
class Cutter;
class ExpandButton;
class FollowerUI;
class GamePlayPanel;
class ISystemProperty;
class PartUpgradeBtn;
class SimpleBtn;

// One cutter's tile on the play screen: its upgrades, its balance with the collect
// button, and the fold of the upgrade buttons. Two followers keep it on the cutter.
class CutterTileUI : public Behaviour {
  public:
    // One upgrade button for each of CutterUpgrades, from the top of the tile.
    using UpgradeBtns = std::array<PartUpgradeBtn*, CutterUpgrades::ALL.size()>;

    struct Widgets {
        UpgradeBtns upgradeBtns{};
        ExpandButton* expandBtn = nullptr;
        CollectButton* collectBtn = nullptr;
        FollowerUI* bottomFollower = nullptr;
        FollowerUI* topFollower = nullptr;
    };
    void SetWidgets(const Widgets& widgets);

    Cutter* GetCutter() const { return _cutter.Get(); }
    // Binds the tile once; a second binding or no cutter throws std::logic_error ("not
    // implemented") and leaves the first binding.
    void SetCutter(Cutter* cutter);
    GamePlayPanel* GetGamePlayPanel() const { return _gamePlayPanel.Get(); }
    void SetGamePlayPanel(GamePlayPanel* panel) { _gamePlayPanel = panel; }

    CollectButton* CollectBtn() const { return _collectBtn.Get(); }
    ExpandButton* ExpandBtn() const { return _expandBtn.Get(); }
    // From the top: speed, maximum balance, earnings.
    UpgradeBtns UpgradeButtons() const;

    // Empty: every one, in the order of CutterUpgrades.
    void RefreshProperties(const std::vector<std::string>& properties);
    void OnClickExpandButton();

    void PropertyBtnOnClicked(SimpleBtn& button);
    void CollectBtnOnClicked(SimpleBtn& button);
    void CutterOnPropertyUpgraded(Cutter& cutter, const ISystemProperty& property);

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    std::array<Ref<PartUpgradeBtn>, CutterUpgrades::ALL.size()> _upgradeBtns;
    Ref<ExpandButton> _expandBtn;
    Ref<CollectButton> _collectBtn;
    Ref<FollowerUI> _bottomFollower;
    Ref<FollowerUI> _topFollower;
    Ref<Cutter> _cutter;
    Ref<GamePlayPanel> _gamePlayPanel;
    Connection _cutterUpgraded;
    std::vector<Connection> _buttonClicks;
    bool _bound = false;
};

}  // namespace slicefall
