#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class CollectButton;
class Cutter;
class ExpandButton;
class FollowerUI;
class GamePlayPanel;
class ISystemProperty;
class PartUpgradeBtn;
class SimpleBtn;

// One cutter's tile on the play screen: its three upgrades, its balance with the collect
// button, and the fold of the upgrade buttons. Two followers keep it on the cutter.
class CutterTileUI : public Behaviour {
  public:
    struct Widgets {
        PartUpgradeBtn* speedBtn = nullptr;
        PartUpgradeBtn* earningBtn = nullptr;
        PartUpgradeBtn* storeBtn = nullptr;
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
    // Speed, maximum balance, earnings.
    std::array<PartUpgradeBtn*, 3> UpgradeButtons() const;

    // Empty: all three.
    void RefreshProperties(const std::vector<std::string>& properties);
    void OnClickExpandButton();

    void PropertyBtnOnClicked(SimpleBtn& button);
    void CollectBtnOnClicked(SimpleBtn& button);
    void CutterOnPropertyUpgraded(Cutter& cutter, const ISystemProperty& property);

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    Ref<PartUpgradeBtn> _speedBtn;
    Ref<PartUpgradeBtn> _earningBtn;
    Ref<PartUpgradeBtn> _storeBtn;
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
