#pragma once

#include "engine/scene/Template.h"
#include "game/startup/screens/BottomBarBuilder.h"
#include "game/startup/screens/ScreenKit.h"
#include "game/startup/screens/TopBarBuilder.h"

namespace slicefall {

class GamePlayPanel;

// The screen of play: the cutters' tiles, the two bars over them with their widgets, and the
// coins that fly to the counter.
class PlayPanelBuilder : public ScreenKit {
  public:
    PlayPanelBuilder(Engine& engine, const ScreenLayout& layout, Template settingsPanel);

    GamePlayPanel& Build(Transform& canvas);
    float TopBarHeight() const { return _topBar.Height(); }
    float BottomBarHeight() const { return _bottomBar.Height(); }
    // Starts hidden once the screens are made; null before Build.
    SceneObject* RewardContainer() const { return _rewardContainer; }

  private:
    Template MakeCoinTemplate() const;

    TopBarBuilder _topBar;
    BottomBarBuilder _bottomBar;
    SceneObject* _rewardContainer = nullptr;
};

}  // namespace slicefall
