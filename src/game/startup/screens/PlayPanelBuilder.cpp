/*
 * Assembles the play screen under one full-size panel, from back to front: the cutters' tiles, the
 * bars, the bars' widgets and last the layer for flying coins. Its own steps and the two bar
 * builders put their pointers into a single Widgets record. That record is handed to the
 * GamePlayPanel at the end, so a widget must be in it before SetWidgets.
 */
#include "game/startup/screens/PlayPanelBuilder.h"

#include <utility>

#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/look/GameShapes.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/startup/screens/CutterTileBuilder.h"

namespace slicefall {

PlayPanelBuilder::PlayPanelBuilder(Engine& engine, const ScreenLayout& layout,
                                   Template settingsPanel)
    : ScreenKit(engine, layout),
      _topBar(engine, layout, std::move(settingsPanel)),
      _bottomBar(engine, layout) {}

GamePlayPanel& PlayPanelBuilder::Build(Transform& canvas) {
    SceneObject& playObject = _ui.Fill("Game Play Panel", canvas);
    auto& play = playObject.AddBehaviour<GamePlayPanel>();
    Transform& panel = playObject.GetTransform();
    GamePlayPanel::Widgets widgets;
    widgets.cutterContent = _ui.Fill("Cutter Tiles", panel).GetBehaviour<RectTransform>();
    widgets.cutterTileTemplate = CutterTileBuilder::MakeTemplate(_layout);
    // After the tiles, so that the bars cover whatever scrolls under them.
    _topBar.Build(panel);
    _bottomBar.Build(panel);
    widgets.coinPoint = &_topBar.BuildMoneyCounter(panel);
    _topBar.BuildTwoXButton(panel);
    // Kept as well as entered in the widgets, because RewardContainer() hands it out after Build.
    _rewardContainer = &_topBar.BuildRewardTile(panel, widgets);
    _topBar.BuildLevelDisplay(panel, play, widgets);
    _bottomBar.BuildGlobalUpgrades(panel, widgets);
    // Made after the bars and their widgets, so that coins on their way to the counter pass over
    // them.
    SceneObject& coins = _ui.Fill("Flying Coins", panel);
    widgets.coinContainer = coins.GetBehaviour<RectTransform>();
    widgets.coinTemplate = MakeCoinTemplate();
    play.SetWidgets(std::move(widgets));
    return play;
}

Template PlayPanelBuilder::MakeCoinTemplate() const {
    const float size = _layout.flyingCoinSize;
    const Color color = Colors().coin;
    // Size and colour are captured by value, so making a coin later needs neither this builder nor
    // its layout.
    return {"Flying Coin", [size, color](SceneObject& root) {
                auto& rect = root.AddBehaviour<RectTransform>();
                rect.SetAnchorMin({0.0f, 0.0f});
                rect.SetAnchorMax({0.0f, 0.0f});
                rect.SetSizeDelta({size, size});
                auto& image = root.AddBehaviour<UiImage>();
                image.SetShape(GameShapes::COIN);
                image.SetColor(color);
                image.SetRaycastTarget(false);
            }};
}

}  // namespace slicefall
