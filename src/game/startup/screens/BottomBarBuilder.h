#pragma once

#include "game/screens/play/GamePlayPanel.h"
#include "game/startup/screens/ScreenKit.h"

namespace slicefall {

// The band across the bottom of the play screen and the global upgrades' buttons over it, one
// per row of the global upgrades' table.
class BottomBarBuilder : public ScreenKit {
  public:
    using ScreenKit::ScreenKit;

    float Height() const;
    void Build(Transform& parent);
    void BuildGlobalUpgrades(Transform& parent, GamePlayPanel::Widgets& widgets);
};

}  // namespace slicefall
