/*
 * Builds the tile of one cutter as two parts under a root without size: the collect and expand
 * buttons above the track, and the foldable upgrade rows below it. Each part carries its own
 * FollowerUI. The pointers gather in one widgets structure, which goes to CutterTileUI when both
 * parts are complete. Pressing the expand button reaches the tile through a listener connected at
 * the very end, and the fold itself is an animator on the lower part.
 */
#include "game/startup/screens/CutterTileBuilder.h"

#include <algorithm>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/render/BasicShapes.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/look/GameShapes.h"
#include "game/progression/CutterUpgrades.h"
#include "game/screens/buttons/CollectButton.h"
#include "game/screens/buttons/PartUpgradeBtn.h"
#include "game/screens/play/CutterTileUI.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/widgets/ExpandButton.h"
#include "game/screens/widgets/FoldSign.h"
#include "game/screens/widgets/FollowerUI.h"

namespace slicefall {

namespace {

// The fold of a tile's upgrade rows, driven by "Expand".
Animator& AddFold(SceneObject& object) {
    auto& animator = object.AddBehaviour<Animator>();
    AnimationClip open;
    // Each state holds a constant vertical scale, 1 for open and 0 for folded, so a folded part is
    // flattened and not switched off.
    open.SetCurve(AnimationClip::Property::ScaleY, AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    animator.AddState("Open", open);
    AnimationClip folded;
    folded.SetCurve(AnimationClip::Property::ScaleY, AnimationCurve::Constant(0.0f, 1.0f, 0.0f));
    animator.AddState("Folded", folded);
    // Named explicitly so that a new tile starts open, which agrees with the "-" its sign is given
    // at first.
    animator.SetDefaultState("Open");
    animator.AddTransition("Folded", "Open", "Expand", true);
    animator.AddTransition("Open", "Folded", "Expand", false);
    return animator;
}

}  // namespace

Template CutterTileBuilder::MakeTemplate(const ScreenLayout& layout) {
    // The layout is captured by value because the template outlives this call. A fresh builder is
    // made for each tile and is needed only while that tile is built.
    return {"Cutter Tile", [layout](SceneObject& root) {
                CutterTileBuilder(root.GetEngine(), layout).Build(root);
            }};
}

void CutterTileBuilder::Build(SceneObject& root) {
    auto& rect = root.AddBehaviour<RectTransform>();
    // Anchored to the parent's lower-left corner with no size of its own; the two parts below have
    // the real sizes.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({0.0f, 0.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& tile = root.AddBehaviour<CutterTileUI>();
    CutterTileUI::Widgets widgets;
    const float width = _layout.tileWidth;
    const float gap = _layout.tileGap;

    // Above the track: the balance and the fold.
    SceneObject& top =
        _ui.Rect("Top", root.GetTransform(), Anchor::BOTTOM, {width, _layout.tileCollectHeight});
    widgets.topFollower = &top.AddBehaviour<FollowerUI>();
    const float expand = _layout.tileExpandSize;
    // The collect button takes what the expand button and one gap leave: a tile 300 wide with an
    // expand button of 60 and a gap of 10 leaves 230.
    const float collectWidth = width - expand - gap;
    SceneObject& collect = _ui.Rect("Collect Button", top.GetTransform(), Anchor::LEFT,
                                    {collectWidth, _layout.tileCollectHeight});
    // Pivot in the middle: the tutorial's hand points at a widget's pivot.
    auto& collectRect = *collect.GetBehaviour<RectTransform>();
    collectRect.SetPivot(Anchor::CENTRE);
    // Makes up for the moved pivot. A button 230 wide is centred at 115 and so still spans 0 to
    // 230.
    collectRect.SetAnchoredPosition({0.5f * collectWidth, 0.0f});
    _ui.Image(collect, BasicShapes::ROUNDED_RECT, Colors().collect);
    // How full the cutter is, over the button's face and under its coin and balance.
    auto& gauge = collect.AddBehaviour<UiImage>();
    gauge.SetShape(BasicShapes::ROUNDED_RECT);
    gauge.SetColor(Colors().glow);
    gauge.SetRaycastTarget(false);
    _ui.Pressable(collect.AddBehaviour<Button>());
    auto& collectBtn = collect.AddBehaviour<CollectButton>();
    Looks(collectBtn, Colors().collect);
    const float coinSize = 0.8f * Fonts().medium;
    SceneObject& coin =
        _ui.Rect("Coin", collect.GetTransform(), Anchor::LEFT, {coinSize, coinSize}, {gap * 2, 0});
    UiImage& coinImage = _ui.Image(coin, GameShapes::COIN, Colors().coin);
    coinImage.SetRaycastTarget(false);
    collectBtn.SetFullnessWidgets(&gauge, &coinImage);
    // Two gaps before the coin, the coin, and one gap after it. With a gap of 10 and a coin of 32
    // that is 62, and a button 230 wide leaves 158 for the balance after one more gap.
    const float besideCoin = gap * 3 + coinSize;
    UiText& money = _ui.Label("Balance", collect.GetTransform(), Anchor::RIGHT,
                              {collectWidth - besideCoin - gap, _layout.tileCollectHeight}, {},
                              Fonts().medium, Colors().darkText);
    collectBtn.SetWidgets(&money, &AddPulse(collect));
    widgets.collectBtn = &collectBtn;

    SceneObject& fold =
        _ui.Rect("Expand Button", top.GetTransform(), Anchor::RIGHT, {expand, expand});
    SceneObject& glow = _ui.Fill("Glow", fold.GetTransform());
    _ui.Image(glow, BasicShapes::CIRCLE, Colors().glow).SetRaycastTarget(false);
    _ui.Image(fold, BasicShapes::ROUNDED_RECT, Colors().window);
    // Drawn as the picture of its sign.
    auto& sign = _ui.Fill("Sign", fold.GetTransform()).AddBehaviour<FoldSign>();
    sign.SetFontSize(Fonts().large);
    sign.SetColor(Colors().text);
    sign.SetText("-");
    auto& expandBtn = fold.AddBehaviour<ExpandButton>();
    widgets.expandBtn = &expandBtn;

    // Below the track: the upgrades, folded away by the expand button.
    const std::size_t count = widgets.upgradeBtns.size();
    // The rows plus the gaps between them: three rows of 50 with gaps of 10 give 170. The count is
    // unsigned, so the sum needs at least one row.
    const float rows =
        static_cast<float>(count) * _layout.tileRowHeight + static_cast<float>(count - 1) * gap;
    SceneObject& bottom = _ui.Rect("Upgrades", root.GetTransform(), Anchor::TOP, {width, rows});
    widgets.bottomFollower = &bottom.AddBehaviour<FollowerUI>();
    expandBtn.SetWidgets(&AddFold(bottom), &sign, &glow);
    const float step = _layout.tileRowHeight + gap;
    Transform& under = bottom.GetTransform();
    // Goes by place on the tile, not by table order, so the table may list its rows in a different
    // order.
    for (std::size_t place = 0; place < count; ++place) {
        // The result is dereferenced directly, so the table must hold a row for each place from 0
        // to count - 1.
        const CutterUpgrade& row =
            *std::find_if(CutterUpgrades::ALL.begin(), CutterUpgrades::ALL.end(),
                          [place](const CutterUpgrade& r) { return r.tileRow == place; });
        widgets.upgradeBtns[place] = &BuildUpgradeRow(under, std::string(row.button),
                                                      static_cast<float>(place) * step, row.icon);
    }
    // Comes after both parts, since the structure has to be complete when it is handed over.
    tile.SetWidgets(widgets);
    // The listener holds the tile by reference and is registered through the tile itself.
    tile.ListenForLife(expandBtn.Clicked(), [&tile](ExpandButton&) { tile.OnClickExpandButton(); });
}

PartUpgradeBtn& CutterTileBuilder::BuildUpgradeRow(Transform& parent, const std::string& name,
                                                   float top, ShapeName icon) {
    const float width = _layout.tileWidth;
    const float height = _layout.tileRowHeight;
    // The distance from the top is passed as a positive number and negated here: place 2 with a
    // step of 60 lands at -120.
    SceneObject& row = _ui.Rect(name, parent, Anchor::TOP, {width, height}, {0.0f, -top});
    _ui.Image(row, BasicShapes::ROUNDED_RECT, Colors().button);
    _ui.Pressable(row.AddBehaviour<Button>());
    auto& button = row.AddBehaviour<PartUpgradeBtn>();
    Looks(button, Colors().button);
    // The icon down the left, clear of the text; beside it the title on the upper line and
    // the level and the price on the lower one, each line inset from the row's edge.
    const float pad = 0.02f * width;
    const float iconSize = 0.4f * height;
    Decoration(row, {width, height}, icon, iconSize, pad, false);
    // The text begins after the icon with padding on both sides. A row 300 wide and 50 high has
    // padding 6 and an icon of 20, so the text starts at 32 and has 262 left.
    const float textLeft = 2.0f * pad + iconSize;
    const float inner = width - textLeft - pad;
    // Two lines of 42% and two insets of 7% add up to 98% of the height, which leaves a narrow
    // space between the lines.
    const float line = 0.42f * height;
    const float inset = 0.07f * height;
    UiText& title = _ui.Label("Title", row.GetTransform(), Anchor::TOP_LEFT, {inner, line},
                              {textLeft, -inset}, Fonts().small, Colors().text);
    title.SetAlignment(UiText::Align::Left);
    // The level takes 56% of the lower line and the price the other 44%, so together they fill it
    // without overlapping.
    UiText& level = _ui.Label("Level", row.GetTransform(), {0.0f, 0.0f}, {0.56f * inner, line},
                              {textLeft, inset}, Fonts().small, Colors().text);
    level.SetAlignment(UiText::Align::Left);
    button.SetTexts(&title, &level);
    // The anchor is a fraction of the row's width, so the padding is divided by it: 6 of 300 gives
    // 0.98, which leaves the same margin on the right as before the icon.
    BuildPrice(button, row, {1.0f - pad / width, 0.0f}, {0.44f * inner, line}, Fonts().small,
               {0.0f, inset}, false);
    return button;
}

}  // namespace slicefall
