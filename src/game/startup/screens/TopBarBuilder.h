#pragma once

#include "engine/scene/Template.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/startup/screens/ScreenKit.h"

namespace slicefall {

class RectTransform;

// The band across the top of the play screen with the gear that opens the settings, and the
// fixed widgets over it: the money counter, the 2x earnings button, the reward tile and the
// level display.
class TopBarBuilder : public ScreenKit {
  public:
    TopBarBuilder(Engine& engine, const ScreenLayout& layout, Template settingsPanel);

    // Tall enough for every widget over it, canvas units.
    float Height() const;
    void Build(Transform& parent);
    RectTransform& BuildMoneyCounter(Transform& parent);
    void BuildTwoXButton(Transform& parent);
    // The tile's container, which starts hidden.
    SceneObject& BuildRewardTile(Transform& parent, GamePlayPanel::Widgets& widgets);
    void BuildLevelDisplay(Transform& parent, GamePlayPanel& play, GamePlayPanel::Widgets& widgets);

  private:
    Template _settingsPanel;
};

}  // namespace slicefall
