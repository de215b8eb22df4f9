/*
 * Builds the top band of the play screen and, through separate calls, the widgets that lie over
 * it. Each method makes its objects under the parent it is given, with sizes and places from the
 * shared layout. The reward tile and the level display also write pointers to their parts into
 * GamePlayPanel::Widgets, through which the play panel can reach them. Height works from the
 * layout alone, so it can be asked before anything is built.
 */
#include "game/startup/screens/TopBarBuilder.h"

#include <algorithm>
#include <utility>

#include "engine/render/BasicShapes.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/look/GameShapes.h"
#include "game/screens/play/CoinsMultiplexerButton.h"
#include "game/screens/play/CoinsText.h"
#include "game/screens/play/RewardTile.h"
#include "game/screens/settings/GearButton.h"

namespace slicefall {

TopBarBuilder::TopBarBuilder(Engine& engine, const ScreenLayout& layout, Template settingsPanel)
    : ScreenKit(engine, layout), _settingsPanel(std::move(settingsPanel)) {}

// Takes the lowest bottom edge of three groups, then adds the padding. If the counter ends at 20 +
// 60 = 80, the corners at 10 + 90 = 100 and the level display at 110 + 30 + 40 = 180, a padding of
// 10 gives 190. A widget moved or added in the methods below has to be counted here too, or it may
// hang out of the band.
float TopBarBuilder::Height() const {
    const float counter = _layout.counterTop + _layout.counterHeight;
    const float corners =
        _layout.topBarTop + std::max(_layout.twoXSize.y, _layout.rewardTileSize.y);
    const float level = _layout.levelTop + _layout.levelCaptionHeight +
                        std::max(_layout.sliderSize.y, _layout.completeButtonSize.y);
    return std::max({counter, corners, level}) + _layout.barPadding;
}

void TopBarBuilder::Build(Transform& parent) {
    SceneObject& bar = Band("Top Bar", parent, true, Height());
    auto& gear = bar.AddBehaviour<GearButton>();
    gear.SetColor(Colors().text);
    gear.SetPlace(_layout.gearSize, _layout.topBarSide);
    gear.SetPanelTemplate(_settingsPanel);
}

// The returned reference is to the RectTransform that Rect put on the counter, so the lookup at
// the end cannot come back null.
RectTransform& TopBarBuilder::BuildMoneyCounter(Transform& parent) {
    SceneObject& counter = _ui.Rect("Money Counter", parent, Anchor::TOP,
                                    {Canvas::REFERENCE_WIDTH * 0.5f, _layout.counterHeight},
                                    {0.0f, -_layout.counterTop});
    _ui.LabelOn(counter, _layout.counterFontSize, Colors().coin);
    counter.AddBehaviour<CoinsText>();
    return *counter.GetBehaviour<RectTransform>();
}

void TopBarBuilder::BuildTwoXButton(Transform& parent) {
    SceneObject& object = _ui.Rect("2x Button", parent, Anchor::TOP_RIGHT, _layout.twoXSize,
                                   {-_layout.topBarSide, -_layout.topBarTop});
    SceneObject& glow = _ui.Fill("Boost Glow", object.GetTransform());
    // The glow covers the whole button, so it must let the pointer through for taps to reach the
    // button itself.
    _ui.Image(glow, GameShapes::GLOW, Colors().glow).SetRaycastTarget(false);
    _ui.Image(object, GameShapes::TWO_X_BADGE, Colors().video);
    _ui.Pressable(object.AddBehaviour<Button>());
    const Vector2 size = _layout.twoXSize;
    // The caption takes the top 55% of the badge and the timer the bottom 40%, which keeps them
    // apart: on a badge 100 high they get 55 and 40 units with 5 between.
    _ui.Label("Caption", object.GetTransform(), Anchor::TOP, {size.x, size.y * 0.55f}, {},
              Fonts().large, Colors().text, "2x");
    UiText& timer = _ui.Label("Timer", object.GetTransform(), Anchor::BOTTOM,
                              {size.x, size.y * 0.4f}, {}, Fonts().small, Colors().text);
    object.AddBehaviour<CoinsMultiplexerButton>().SetWidgets(&timer, &glow);
}

// Two nested objects: the container holds the place on the screen, and the tile filling it carries
// the picture, the caption and the RewardTile behaviour. The widgets get both, so the place and
// the tile can be handled apart.
SceneObject& TopBarBuilder::BuildRewardTile(Transform& parent, GamePlayPanel::Widgets& widgets) {
    SceneObject& container =
        _ui.Rect("Reward Container", parent, Anchor::TOP_LEFT, _layout.rewardTileSize,
                 {_layout.topBarSide, -_layout.topBarTop});
    SceneObject& tile = _ui.Fill("Reward Tile", container.GetTransform());
    _ui.Image(tile, GameShapes::GIFT, Colors().coin);
    // Along the bottom, over the box: the lid and the bow stay clear.
    const Vector2 size = _layout.rewardTileSize;
    _ui.Label("Caption", tile.GetTransform(), Anchor::BOTTOM, {size.x, 0.4f * size.y}, {},
              Fonts().small, Colors().text, "Free");
    widgets.rewardTile = &tile.AddBehaviour<RewardTile>();
    widgets.rewardContainer = container.GetBehaviour<RectTransform>();
    return container;
}

void TopBarBuilder::BuildLevelDisplay(Transform& parent, GamePlayPanel& play,
                                      GamePlayPanel::Widgets& widgets) {
    const float width = std::max(_layout.sliderSize.x, _layout.completeButtonSize.x);
    // The caption's height plus the taller of the bar and the button, which share the space below
    // it. Height uses the same sum, so the two must change together.
    const float height =
        _layout.levelCaptionHeight + std::max(_layout.sliderSize.y, _layout.completeButtonSize.y);
    SceneObject& display =
        _ui.Rect("Level Display", parent, Anchor::TOP, {width, height}, {0.0f, -_layout.levelTop});
    Transform& at = display.GetTransform();
    widgets.levelTxt =
        &_ui.Label("Level Caption", at, Anchor::TOP, {width, _layout.levelCaptionHeight}, {},
                   Fonts().large, Colors().text);

    SceneObject& group = _ui.Rect("Level Progress", at, Anchor::BOTTOM, _layout.sliderSize);
    _ui.Image(group, BasicShapes::ROUNDED_RECT, Colors().sliderBack).SetRaycastTarget(false);
    SceneObject& fill = _ui.Fill("Fill", group.GetTransform());
    _ui.Image(fill, BasicShapes::ROUNDED_RECT, Colors().sliderFill).SetRaycastTarget(false);
    auto& slider = group.AddBehaviour<Slider>();
    // The fill is a child of the bar and starts out covering it; the slider is given its rectangle
    // to work on.
    slider.SetFillRect(fill.GetBehaviour<RectTransform>());
    widgets.levelProgressGroup = &group;
    widgets.levelProgressSlider = &slider;

    // Anchored at the same bottom point as the progress bar, so the two overlap. The button
    // therefore starts inactive, and its pointer goes to the widgets for it to be switched on
    // later.
    SceneObject& complete =
        _ui.Rect("Level Complete Button", at, Anchor::BOTTOM, _layout.completeButtonSize);
    Button& button = _ui.ButtonOn(complete, Colors().collect, "Level Complete!", Fonts().medium,
                                  Colors().darkText);
    // The handler holds `play` by reference, so the connection is tied to the panel's own life.
    play.ListenForLife(button.Clicked(), [&play] { play.OnClickLevelUp(); });
    AddPulse(complete).SetBool("Highlighting", true);
    complete.SetActive(false);
    widgets.levelCompleteBtn = &complete;
}

}  // namespace slicefall
