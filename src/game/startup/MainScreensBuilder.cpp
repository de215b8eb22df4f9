#include "game/startup/MainScreensBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/DisableButtonIfNoAds.h"
#include "game/look/GameShapes.h"
#include "game/look/Juice.h"
#include "game/look/JuiceView.h"
#include "game/playfield/common/CameraController.h"
#include "game/progression/CutterUpgrades.h"
#include "game/progression/GlobalUpgrades.h"
#include "game/screens/buttons/CollectButton.h"
#include "game/screens/buttons/MainUpgradeBtn.h"
#include "game/screens/buttons/PartUpgradeBtn.h"
#include "game/screens/effects/EffectPanel.h"
#include "game/screens/effects/EffectTemplates.h"
#include "game/screens/play/CoinsMultiplexerButton.h"
#include "game/screens/play/CoinsText.h"
#include "game/screens/play/CutterTileUI.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/play/RewardTile.h"
#include "game/screens/popups/LevelCompletePopUp.h"
#include "game/screens/popups/OfflineRewardsPopUp.h"
#include "game/screens/popups/PopUpPanel.h"
#include "game/screens/popups/RewardPopUp.h"
#include "game/screens/popups/UIManager.h"
#include "game/screens/settings/GearButton.h"
#include "game/screens/settings/SettingsPanel.h"
#include "game/screens/settings/SwitchLook.h"
#include "game/screens/widgets/ExpandButton.h"
#include "game/screens/widgets/FoldSign.h"
#include "game/screens/widgets/FollowerUI.h"
#include "game/screens/widgets/PanelAnimations.h"
#include "game/startup/GameScenes.h"
#include "game/startup/ScreenLayout.h"
#include "game/startup/UiFactory.h"

namespace slicefall {

namespace {

using Align = UiText::Align;

constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr const char* kResetQuestion =
    "Start over? Your money, levels, upgrades and cutters will be gone for good.";
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kRight{1.0f, 0.5f};
// Of the playfield column's width, in its middle: the playfield between the two columns of
// tiles.
constexpr float kMoneyTextAreaWidth = 0.4f;

// The collect button's and the tutorial's glow: a slow pulse while "Highlighting" is on.
Animator& AddPulse(SceneObject& object, const ScreenLayout& layout) {
    auto& animator = object.AddBehaviour<Animator>();
    AnimationClip idle;
    idle.SetUniformScale(AnimationCurve::Constant(0.0f, idle.Length(), 1.0f));
    animator.AddState("Idle", idle);
    AnimationClip pulse(layout.pulsePeriod, true);
    pulse.SetUniformScale(AnimationCurve({{0.0f, 1.0f},
                                          {0.5f * layout.pulsePeriod, layout.pulseScale},
                                          {layout.pulsePeriod, 1.0f}}));
    animator.AddState("Pulse", pulse);
    animator.AddTransition("Idle", "Pulse", "Highlighting", true);
    animator.AddTransition("Pulse", "Idle", "Highlighting", false);
    return animator;
}

// The fold of a tile's upgrade rows, driven by "Expand".
Animator& AddFold(SceneObject& object) {
    auto& animator = object.AddBehaviour<Animator>();
    AnimationClip open;
    open.SetCurve(AnimationClip::Property::ScaleY, AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    animator.AddState("Open", open);
    AnimationClip folded;
    folded.SetCurve(AnimationClip::Property::ScaleY, AnimationCurve::Constant(0.0f, 1.0f, 0.0f));
    animator.AddState("Folded", folded);
    animator.SetDefaultState("Open");
    animator.AddTransition("Folded", "Open", "Expand", true);
    animator.AddTransition("Open", "Folded", "Expand", false);
    return animator;
}

class Builder {
  public:
    Builder(Engine& engine, const ScreenLayout& layout)
        : _engine(engine), _layout(layout), _ui(engine) {
        _ui.SetPressedLook(Juice::Of(engine).Look().press);
    }

    void Build() {
        const Template screens{"Screens", [this](SceneObject& root) { BuildCanvas(root); }};
        _engine.Instantiate(screens, nullptr, {});
        for (SceneObject* popUp : _popUps) {
            popUp->SetActive(false);
        }
        if (_rewardContainer != nullptr) {
            _rewardContainer->SetActive(false);
        }
    }

  private:
    const ScreenLayout::Palette& Colors() const { return _layout.palette; }
    const ScreenLayout::FontSizes& Fonts() const { return _layout.fonts; }

    void BuildCanvas(SceneObject& root) {
        root.AddBehaviour<Canvas>();
        root.AddBehaviour<RectTransform>();
        Transform& canvas = root.GetTransform();

        SceneObject& playObject = _ui.Fill("Game Play Panel", canvas);
        auto& play = playObject.AddBehaviour<GamePlayPanel>();
        GamePlayPanel::Widgets widgets;
        widgets.cutterContent =
            _ui.Fill("Cutter Tiles", playObject.GetTransform()).GetBehaviour<RectTransform>();
        widgets.cutterTileTemplate = MakeTileTemplate();
        // After the tiles, so that the bars cover whatever scrolls under them.
        BuildBar("Top Bar", playObject.GetTransform(), true, TopBarHeight());
        BuildBar("Bottom Bar", playObject.GetTransform(), false, BottomBarHeight());
        widgets.coinPoint = &BuildMoneyCounter(playObject.GetTransform());
        BuildTwoXButton(playObject.GetTransform());
        BuildRewardTile(playObject.GetTransform(), widgets);
        BuildLevelDisplay(playObject.GetTransform(), play, widgets);
        BuildGlobalUpgrades(playObject.GetTransform(), widgets);
        SceneObject& coins = _ui.Fill("Flying Coins", playObject.GetTransform());
        widgets.coinContainer = coins.GetBehaviour<RectTransform>();
        widgets.coinTemplate = MakeCoinTemplate();
        play.SetWidgets(std::move(widgets));

        SceneObject& effects = _ui.Fill("Effect Panel", canvas);
        auto& effectPanel = effects.AddBehaviour<EffectPanel>();
        effects.AddBehaviour<JuiceView>();
        effectPanel.SetMoneyTextArea(&BuildMoneyTextArea(effects.GetTransform()));
        effectPanel.SetMoneyUIEffect(EffectTemplates::MakeMoneyText(
            {_layout.moneyEffectFontSize, _layout.moneyEffectRise, _layout.moneyEffectDuration}));
        EffectTemplates::TapBurst tap;
        tap.size = _layout.tapBurstSize;
        tap.duration = _layout.tapBurstDuration;
        effectPanel.SetTapEffect(EffectTemplates::MakeTapBurst(tap));

        UIManager::Screens managed;
        managed.effectPanel = &effectPanel;
        managed.gamePlayPanel = &play;
        managed.levelCompletePopUp = &BuildLevelCompletePopUp(canvas);
        managed.offlineRewardPopUp = &BuildOfflinePopUp(canvas);
        managed.rewardPopUp = &BuildRewardPopUp(canvas);
        managed.popUpPanel = &BuildMessagePopUp(canvas);
        root.AddBehaviour<UIManager>().SetScreens(managed);
    }

  public:
    // The bands across the top and the bottom of the screen that hold the fixed widgets.
    float TopBarHeight() const {
        const float counter = _layout.counterTop + _layout.counterHeight;
        const float corners =
            _layout.topBarTop + std::max(_layout.twoXSize.y, _layout.rewardTileSize.y);
        const float level = _layout.levelTop + _layout.levelCaptionHeight +
                            std::max(_layout.sliderSize.y, _layout.completeButtonSize.y);
        return std::max({counter, corners, level}) + _layout.barPadding;
    }
    float BottomBarHeight() const {
        return _layout.upgradesBottom + _layout.upgradeButtonSize.y + _layout.barPadding;
    }

  private:
    void BuildBar(const std::string& name, Transform& parent, bool top, float height) {
        SceneObject& bar = _engine.CreateObject(name, &parent);
        auto& rect = bar.AddBehaviour<RectTransform>();
        const float y = top ? 1.0f : 0.0f;
        rect.SetAnchorMin({0.0f, y});
        rect.SetAnchorMax({1.0f, y});
        rect.SetPivot({0.5f, y});
        rect.SetSizeDelta({0.0f, height});
        rect.SetAnchoredPosition({});
        // Opaque: what scrolls under it is hidden, and taps on it do not reach the playfield.
        Color color = Colors().panel;
        color.a = 1.0f;
        _ui.Image(bar, top ? GameShapes::HUD_PANEL : GameShapes::HUD_PANEL_BOTTOM, color);
        if (top) {
            auto& gear = bar.AddBehaviour<GearButton>();
            gear.SetColor(Colors().text);
            gear.SetPlace(_layout.gearSize, _layout.topBarSide);
            const ScreenLayout layout = _layout;
            gear.SetPanelTemplate(
                {"Settings Panel", [layout](SceneObject& root) { BuildSettings(root, layout); }});
        }
    }

    // Over the whole screen, so taps stay on it, with the switches and a close button.
    static void BuildSettings(SceneObject& root, const ScreenLayout& layout) {
        UiFactory ui(root.GetEngine());
        ui.SetPressedLook(Juice::Of(root.GetEngine()).Look().press);
        const ScreenLayout::Palette& colors = layout.palette;
        root.AddBehaviour<RectTransform>().FillParent();
        ui.Image(root, BasicShapes::BOX, colors.dim);
        // The platform's save export and import, where it has them, take a row more: the window
        // grows by it and the rows keep their spacing.
        const bool saveFile = root.GetEngine().GetSaveTransfer() != nullptr;
        const float base = layout.settingsSize.y;
        const float rowStep = 0.155f * base;
        const Vector2 size{layout.settingsSize.x, base + (saveFile ? rowStep : 0.0f)};
        SceneObject& window = ui.Rect("Window", root.GetTransform(), kCentre, size);
        ui.Image(window, BasicShapes::ROUNDED_RECT, colors.window);
        ui.Label("Title", window.GetTransform(), kTop, {size.x, 0.2f * base}, {0.0f, -0.04f * base},
                 layout.fonts.title, colors.text, "Settings");
        auto& panel = root.AddBehaviour<SettingsPanel>();
        SceneObject& switches = ui.Fill("Switches", window.GetTransform());
        SceneObject& question = ui.Fill("Reset Question", window.GetTransform());
        const Vector2 buttonSize{0.7f * size.x, layout.popUpButtonSize.y};
        const auto row = [&](SceneObject& page, const std::string& name, float fromTop, Color color,
                             const std::string& text) -> Button& {
            SceneObject& object =
                ui.Rect(name, page.GetTransform(), kTop, buttonSize, {0.0f, -fromTop * size.y});
            return ui.ButtonOn(object, color, text, layout.fonts.large, colors.text);
        };
        // The caption ButtonOn puts on a button.
        const auto caption = [](Button& button) {
            return button.Object()
                .GetTransform()
                .Children()
                .front()
                ->Object()
                .GetBehaviour<UiText>();
        };
        // A switch: its caption on the left says its state ("...: On", "...: Off"), and the
        // picture of a switch at the right end shows it.
        const auto toggle = [&](SceneObject& page, const std::string& name,
                                float fromTop) -> Button& {
            Button& button = row(page, name, fromTop, colors.button, " ");
            UiText* text = caption(button);
            text->SetAlignment(UiText::Align::Left);
            text->GetRectTransform()->SetSizeDelta({-0.1f * buttonSize.x, 0.0f});
            button.Object().AddBehaviour<SwitchLook>().SetCaption(text);
            return button;
        };
        // The switches page's rows, top first, as fractions of the window's height.
        const auto rowAt = [&](int index) { return (0.19f * base + index * rowStep) / size.y; };
        Button& sound = toggle(switches, "Sound Button", rowAt(0));
        Button& music = toggle(switches, "Music Button", rowAt(1));
        Button& battery = toggle(switches, "Battery Saver Button", rowAt(2));
        if (saveFile) {
            Button& save =
                row(switches, "Save File Button", rowAt(3), colors.button, "Export / import save");
            UiFactory::OnClick(save, panel, &SettingsPanel::OnClickSaveFile);
        }
        const int last = saveFile ? 4 : 3;
        Button& reset = row(switches, "Reset Button", rowAt(last), colors.video, "Reset progress");
        Button& close =
            row(switches, "Close Button", rowAt(last + 1), colors.buttonDisabled, "Close");
        UiText& ask =
            ui.Label("Question", question.GetTransform(), kTop, {0.86f * size.x, 0.3f * size.y},
                     {0.0f, -0.2f * size.y}, layout.fonts.large, colors.text, kResetQuestion);
        ask.SetWrap(true);
        Button& confirm = row(question, "Confirm Reset Button", 0.56f, colors.video, "Reset");
        Button& keep = row(question, "Keep Button", 0.76f, colors.button, "Keep my progress");
        panel.SetWidgets(caption(sound), caption(music), caption(battery));
        panel.SetPages(&switches, &question, GameScenes::MAIN);
        UiFactory::OnClick(sound, panel, &SettingsPanel::OnClickSound);
        UiFactory::OnClick(music, panel, &SettingsPanel::OnClickMusic);
        UiFactory::OnClick(battery, panel, &SettingsPanel::OnClickBatterySaver);
        UiFactory::OnClick(reset, panel, &SettingsPanel::OnClickReset);
        UiFactory::OnClick(close, panel, &SettingsPanel::OnClickClose);
        UiFactory::OnClick(confirm, panel, &SettingsPanel::OnClickConfirmReset);
        UiFactory::OnClick(keep, panel, &SettingsPanel::OnClickKeep);
    }

    // The middle of the playfield between the bars, below the top bar by the texts' rise: the
    // tiles sit beside the tracks, outside it.
    RectTransform& BuildMoneyTextArea(Transform& parent) {
        SceneObject& area = _engine.CreateObject("Money Text Area", &parent);
        auto& rect = area.AddBehaviour<RectTransform>();
        // The camera shows the column as wide as the canvas's reference in every window shape;
        // a landscape window shows background beside it.
        rect.SetAnchorMin({0.5f, 0.0f});
        rect.SetAnchorMax({0.5f, 1.0f});
        const float bottom = BottomBarHeight();
        const float top = TopBarHeight() + std::max(_layout.moneyEffectRise, 0.0f);
        rect.SetSizeDelta({kMoneyTextAreaWidth * Canvas::REFERENCE_WIDTH, -(bottom + top)});
        rect.SetAnchoredPosition({0.0f, 0.5f * (bottom - top)});
        return rect;
    }

    RectTransform& BuildMoneyCounter(Transform& parent) {
        SceneObject& counter = _ui.Rect("Money Counter", parent, kTop,
                                        {Canvas::REFERENCE_WIDTH * 0.5f, _layout.counterHeight},
                                        {0.0f, -_layout.counterTop});
        _ui.LabelOn(counter, _layout.counterFontSize, Colors().coin);
        counter.AddBehaviour<CoinsText>();
        return *counter.GetBehaviour<RectTransform>();
    }

    void BuildTwoXButton(Transform& parent) {
        SceneObject& object = _ui.Rect("2x Button", parent, kTopRight, _layout.twoXSize,
                                       {-_layout.topBarSide, -_layout.topBarTop});
        SceneObject& glow = _ui.Fill("Boost Glow", object.GetTransform());
        _ui.Image(glow, GameShapes::GLOW, Colors().glow).SetRaycastTarget(false);
        _ui.Image(object, GameShapes::TWO_X_BADGE, Colors().video);
        _ui.Pressable(object.AddBehaviour<Button>());
        const Vector2 size = _layout.twoXSize;
        _ui.Label("Caption", object.GetTransform(), kTop, {size.x, size.y * 0.55f}, {},
                  Fonts().large, Colors().text, "2x");
        UiText& timer = _ui.Label("Timer", object.GetTransform(), kBottom, {size.x, size.y * 0.4f},
                                  {}, Fonts().small, Colors().text);
        object.AddBehaviour<CoinsMultiplexerButton>().SetWidgets(&timer, &glow);
    }

    void BuildRewardTile(Transform& parent, GamePlayPanel::Widgets& widgets) {
        SceneObject& container =
            _ui.Rect("Reward Container", parent, kTopLeft, _layout.rewardTileSize,
                     {_layout.topBarSide, -_layout.topBarTop});
        SceneObject& tile = _ui.Fill("Reward Tile", container.GetTransform());
        _ui.Image(tile, GameShapes::GIFT, Colors().coin);
        // Along the bottom, over the box: the lid and the bow stay clear.
        const Vector2 size = _layout.rewardTileSize;
        _ui.Label("Caption", tile.GetTransform(), kBottom, {size.x, 0.4f * size.y}, {},
                  Fonts().small, Colors().text, "Free");
        widgets.rewardTile = &tile.AddBehaviour<RewardTile>();
        widgets.rewardContainer = container.GetBehaviour<RectTransform>();
        _rewardContainer = &container;
    }

    void BuildLevelDisplay(Transform& parent, GamePlayPanel& play,
                           GamePlayPanel::Widgets& widgets) {
        const float width = std::max(_layout.sliderSize.x, _layout.completeButtonSize.x);
        const float height = _layout.levelCaptionHeight +
                             std::max(_layout.sliderSize.y, _layout.completeButtonSize.y);
        SceneObject& display =
            _ui.Rect("Level Display", parent, kTop, {width, height}, {0.0f, -_layout.levelTop});
        Transform& at = display.GetTransform();
        widgets.levelTxt =
            &_ui.Label("Level Caption", at, kTop, {width, _layout.levelCaptionHeight}, {},
                       Fonts().large, Colors().text);

        SceneObject& group = _ui.Rect("Level Progress", at, kBottom, _layout.sliderSize);
        _ui.Image(group, BasicShapes::ROUNDED_RECT, Colors().sliderBack).SetRaycastTarget(false);
        SceneObject& fill = _ui.Fill("Fill", group.GetTransform());
        _ui.Image(fill, BasicShapes::ROUNDED_RECT, Colors().sliderFill).SetRaycastTarget(false);
        auto& slider = group.AddBehaviour<Slider>();
        slider.SetFillRect(fill.GetBehaviour<RectTransform>());
        widgets.levelProgressGroup = &group;
        widgets.levelProgressSlider = &slider;

        SceneObject& complete =
            _ui.Rect("Level Complete Button", at, kBottom, _layout.completeButtonSize);
        Button& button = _ui.ButtonOn(complete, Colors().collect, "Level Complete!", Fonts().medium,
                                      Colors().darkText);
        play.ListenForLife(button.Clicked(), [&play] { play.OnClickLevelUp(); });
        AddPulse(complete, _layout).SetBool("Highlighting", true);
        complete.SetActive(false);
        widgets.levelCompleteBtn = &complete;
    }

    // Price with a coin, or the video badge, on the right of an upgrade button. Without the
    // coin (where a row has no width to spare for it) the price is written in the coin's gold.
    void BuildPrice(UpgradeBtn& button, SceneObject& object, Vector2 anchor, Vector2 size,
                    float fontSize, Vector2 offset = {}, bool withCoin = true) {
        SceneObject& price = _ui.Rect("Price", object.GetTransform(), anchor, size, offset);
        const float coinSize = withCoin ? 0.8f * fontSize : 0.0f;
        if (withCoin) {
            SceneObject& coin = _ui.Rect("Coin", price.GetTransform(), kLeft, {coinSize, coinSize});
            _ui.Image(coin, GameShapes::COIN, Colors().coin).SetRaycastTarget(false);
        }
        UiText& priceTxt = _ui.Label("Price Text", price.GetTransform(), kRight,
                                     {size.x - 1.25f * coinSize, size.y}, {}, fontSize,
                                     withCoin ? Colors().text : Colors().coin);
        priceTxt.SetAlignment(Align::Right);
        SceneObject& video = _ui.Rect("Watch Video", object.GetTransform(), anchor, size, offset);
        _ui.Image(video, BasicShapes::ROUNDED_RECT, Colors().video).SetRaycastTarget(false);
        // The mark of a button that plays a video.
        const float badge = std::min(size.y, 1.1f * fontSize);
        Decoration(video, size, GameShapes::VIDEO_BADGE, badge, 0.1f * badge, false);
        _ui.Label("Caption", video.GetTransform(), kRight, {size.x - 1.2f * badge, size.y}, {},
                  std::max(fontSize * 0.8f, Fonts().small), Colors().text, "Video");
        button.SetPriceWidgets(&priceTxt, &price, &video);
    }

    // A square picture over a part of `object` (of size `area`), `inset` from its left edge and
    // from its top (or centred up and down when `top` is false). A second image on the object,
    // not an object of its own: decorations leave the scene's objects as they are.
    void Decoration(SceneObject& object, Vector2 area, ShapeName shape, float size, float inset,
                    bool top) {
        const float bottom = top ? area.y - inset - size : 0.5f * (area.y - size);
        UiImage& image = _ui.Image(object, shape, Colors().text);
        image.SetRaycastTarget(false);
        image.SetArea({inset / area.x, bottom / area.y},
                      {(inset + size) / area.x, (bottom + size) / area.y});
    }

    void Looks(SimpleBtn& button, Color normal) {
        button.SetLooks({BasicShapes::ROUNDED_RECT, normal},
                        {BasicShapes::ROUNDED_RECT, Colors().buttonDisabled});
    }

    PartUpgradeBtn& BuildUpgradeRow(Transform& parent, const std::string& name, float top,
                                    ShapeName icon) {
        const float width = _layout.tileWidth;
        const float height = _layout.tileRowHeight;
        SceneObject& row = _ui.Rect(name, parent, kTop, {width, height}, {0.0f, -top});
        _ui.Image(row, BasicShapes::ROUNDED_RECT, Colors().button);
        _ui.Pressable(row.AddBehaviour<Button>());
        auto& button = row.AddBehaviour<PartUpgradeBtn>();
        Looks(button, Colors().button);
        // The icon down the left, clear of the text; beside it the title on the upper line and
        // the level and the price on the lower one, each line inset from the row's edge.
        const float pad = 0.02f * width;
        const float iconSize = 0.4f * height;
        Decoration(row, {width, height}, icon, iconSize, pad, false);
        const float textLeft = 2.0f * pad + iconSize;
        const float inner = width - textLeft - pad;
        const float line = 0.42f * height;
        const float inset = 0.07f * height;
        UiText& title = _ui.Label("Title", row.GetTransform(), kTopLeft, {inner, line},
                                  {textLeft, -inset}, Fonts().small, Colors().text);
        title.SetAlignment(Align::Left);
        UiText& level = _ui.Label("Level", row.GetTransform(), {0.0f, 0.0f}, {0.56f * inner, line},
                                  {textLeft, inset}, Fonts().small, Colors().text);
        level.SetAlignment(Align::Left);
        button.SetTexts(&title, &level);
        BuildPrice(button, row, {1.0f - pad / width, 0.0f}, {0.44f * inner, line}, Fonts().small,
                   {0.0f, inset}, false);
        return button;
    }

    // The template outlives this builder, so it keeps its own copy of the layout.
    Template MakeTileTemplate() const {
        return {"Cutter Tile", [layout = _layout](SceneObject& root) {
                    Builder(root.GetEngine(), layout).BuildTile(root);
                }};
    }

    void BuildTile(SceneObject& root) {
        auto& rect = root.AddBehaviour<RectTransform>();
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        auto& tile = root.AddBehaviour<CutterTileUI>();
        CutterTileUI::Widgets widgets;
        const float width = _layout.tileWidth;
        const float gap = _layout.tileGap;

        // Above the track: the balance and the fold.
        SceneObject& top =
            _ui.Rect("Top", root.GetTransform(), kBottom, {width, _layout.tileCollectHeight});
        widgets.topFollower = &top.AddBehaviour<FollowerUI>();
        const float expand = _layout.tileExpandSize;
        const float collectWidth = width - expand - gap;
        SceneObject& collect = _ui.Rect("Collect Button", top.GetTransform(), kLeft,
                                        {collectWidth, _layout.tileCollectHeight});
        // Pivot in the middle: the tutorial's hand points at a widget's pivot.
        auto& collectRect = *collect.GetBehaviour<RectTransform>();
        collectRect.SetPivot(kCentre);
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
            _ui.Rect("Coin", collect.GetTransform(), kLeft, {coinSize, coinSize}, {gap * 2, 0});
        UiImage& coinImage = _ui.Image(coin, GameShapes::COIN, Colors().coin);
        coinImage.SetRaycastTarget(false);
        collectBtn.SetFullnessWidgets(&gauge, &coinImage);
        const float besideCoin = gap * 3 + coinSize;
        UiText& money = _ui.Label("Balance", collect.GetTransform(), kRight,
                                  {collectWidth - besideCoin - gap, _layout.tileCollectHeight}, {},
                                  Fonts().medium, Colors().darkText);
        collectBtn.SetWidgets(&money, &AddPulse(collect, _layout));
        widgets.collectBtn = &collectBtn;

        SceneObject& fold = _ui.Rect("Expand Button", top.GetTransform(), kRight, {expand, expand});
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
        const float rows = static_cast<float>(count) * _layout.tileRowHeight +
                           static_cast<float>(count - 1) * gap;
        SceneObject& bottom = _ui.Rect("Upgrades", root.GetTransform(), kTop, {width, rows});
        widgets.bottomFollower = &bottom.AddBehaviour<FollowerUI>();
        expandBtn.SetWidgets(&AddFold(bottom), &sign, &glow);
        const float step = _layout.tileRowHeight + gap;
        Transform& under = bottom.GetTransform();
        for (std::size_t place = 0; place < count; ++place) {
            const CutterUpgrade& row = *std::find_if(
                CutterUpgrades::ALL.begin(), CutterUpgrades::ALL.end(),
                [place](const CutterUpgrade& r) { return r.tileRow == place; });
            widgets.upgradeBtns[place] = &BuildUpgradeRow(
                under, std::string(row.button), static_cast<float>(place) * step, row.icon);
        }
        tile.SetWidgets(widgets);
        tile.ListenForLife(expandBtn.Clicked(),
                           [&tile](ExpandButton&) { tile.OnClickExpandButton(); });
    }

    Template MakeCoinTemplate() {
        const float size = _layout.flyingCoinSize;
        const Color color = Colors().coin;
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

    void BuildGlobalUpgrades(Transform& parent, GamePlayPanel::Widgets& widgets) {
        const Vector2 size = _layout.upgradeButtonSize;
        const float spacing = _layout.upgradesSpacing;
        const auto count = static_cast<float>(GlobalUpgrades::ALL.size());
        SceneObject& bar = _ui.Rect("Global Upgrades", parent, kBottom,
                                    {count * size.x + (count - 1.0f) * spacing, size.y},
                                    {0.0f, _layout.upgradesBottom});
        for (std::size_t i = 0; i < GlobalUpgrades::ALL.size(); ++i) {
            const GlobalUpgrade& row = GlobalUpgrades::ALL[i];
            SceneObject& object =
                _ui.Rect(std::string(row.button), bar.GetTransform(), {0.0f, 0.5f}, size,
                         {static_cast<float>(i) * (size.x + spacing), 0.0f});
            _ui.Image(object, BasicShapes::ROUNDED_RECT, Colors().button);
            _ui.Pressable(object.AddBehaviour<Button>());
            auto& button = object.AddBehaviour<MainUpgradeBtn>();
            Looks(button, Colors().button);
            UiText& title =
                _ui.Label("Title", object.GetTransform(), kTop, {size.x, 0.34f * size.y}, {},
                          Fonts().small * 1.1f, Colors().text);
            UiText& subTitle =
                _ui.Label("Sub Title", object.GetTransform(), kCentre, {size.x, 0.26f * size.y},
                          {0.0f, 0.04f * size.y}, Fonts().small, Colors().text);
            button.SetTexts(&title, &subTitle);
            // In the top-left corner, clear of the centred title.
            const float inset = 0.025f * size.x;
            Decoration(object, size, row.icon, 0.26f * size.y, inset, true);
            BuildPrice(button, object, {0.5f, 0.08f}, {0.7f * size.x, 0.3f * size.y},
                       Fonts().medium);
            widgets.upgradeBtns.push_back({std::string(row.id), &button});
        }
    }

    // A pop-up: the dimmed screen, which also keeps taps from the game beneath, and a window in
    // the middle that pops in and out.
    template <class T>
    T& PopUpShell(Transform& canvas, const std::string& name, SceneObject*& window) {
        const UiFactory::PopUpLook look{_layout.popUpSize, Colors().dim, Colors().window,
                                        _layout.popUpShowSeconds, _layout.popUpHideSeconds};
        auto& popUp = _ui.PopUp<T>(canvas, name, look, window);
        _popUps.push_back(&popUp.Object());
        return popUp;
    }

    UiText& WindowTitle(SceneObject& window, const std::string& text) {
        return _ui.Label("Title", window.GetTransform(), kTop,
                         {_layout.popUpSize.x, 0.18f * _layout.popUpSize.y},
                         {0.0f, -0.04f * _layout.popUpSize.y}, Fonts().title, Colors().text, text);
    }

    UiText& MoneyLine(SceneObject& window, float fromTop) {
        const Vector2 size{0.6f * _layout.popUpSize.x, 0.16f * _layout.popUpSize.y};
        SceneObject& line = _ui.Rect("Money", window.GetTransform(), kTop, size,
                                     {0.0f, -fromTop * _layout.popUpSize.y});
        SceneObject& coin =
            _ui.Rect("Coin", line.GetTransform(), kLeft, {Fonts().title, Fonts().title});
        _ui.Image(coin, GameShapes::COIN, Colors().coin).SetRaycastTarget(false);
        return _ui.LabelOn(_ui.Fill("Amount", line.GetTransform()), Fonts().title, Colors().coin);
    }

    // The two buttons along a window's bottom: the left (claim or decline) and the right
    // (video) one.
    Button& WindowButton(SceneObject& window, const std::string& name, const std::string& caption,
                         bool right, Color color) {
        const Vector2 size = _layout.popUpButtonSize;
        const float x = (right ? 0.25f : -0.25f) * _layout.popUpSize.x;
        SceneObject& object =
            _ui.Rect(name, window.GetTransform(), kBottom, size, {x, 0.06f * _layout.popUpSize.y});
        return _ui.ButtonOn(object, color, caption, Fonts().medium, Colors().text);
    }

    Button& VideoButton(SceneObject& window, const std::string& caption) {
        Button& button = WindowButton(window, "Video Button", caption, true, Colors().video);
        const Vector2 size = _layout.popUpButtonSize;
        Decoration(button.Object(), size, GameShapes::VIDEO_BADGE, 0.45f * size.y, 0.11f * size.y,
                   false);
        button.Object().AddBehaviour<DisableButtonIfNoAds>();
        return button;
    }

    Template BurstTemplate() const {
        EffectTemplates::TapBurst burst;
        burst.size = _layout.moneyBurstSize;
        burst.duration = _layout.moneyBurstDuration;
        // The picture keeps its own gold; without the art it is a disc of the coin's colour.
        burst.color = Colors().coin;
        burst.shape = GameShapes::BURST;
        burst.startScale = 0.5f;
        return EffectTemplates::MakeTapBurst(burst);
    }

    LevelCompletePopUp& BuildLevelCompletePopUp(Transform& canvas) {
        SceneObject* window = nullptr;
        auto& popUp = PopUpShell<LevelCompletePopUp>(canvas, "Level Complete Pop-Up", window);
        WindowTitle(*window, "Level Complete");
        UiText& level =
            _ui.Label("Level", window->GetTransform(), kTop,
                      {_layout.popUpSize.x, 0.1f * _layout.popUpSize.y},
                      {0.0f, -0.24f * _layout.popUpSize.y}, Fonts().large, Colors().text);
        UiText& money = MoneyLine(*window, 0.4f);
        Button& claim = WindowButton(*window, "Claim Button", "Claim", false, Colors().button);
        Button& video = VideoButton(*window, "x3 Video");
        popUp.SetWidgets(&money, &claim, &level, BurstTemplate());
        UiFactory::OnClick(claim, popUp, &LevelCompletePopUp::OnClickClam);
        UiFactory::OnClick(video, popUp, &LevelCompletePopUp::OnClickReward);
        return popUp;
    }

    OfflineRewardsPopUp& BuildOfflinePopUp(Transform& canvas) {
        SceneObject* window = nullptr;
        auto& popUp = PopUpShell<OfflineRewardsPopUp>(canvas, "Offline Rewards Pop-Up", window);
        WindowTitle(*window, "Welcome Back");
        _ui.Label("Message", window->GetTransform(), kTop,
                  {_layout.popUpSize.x, 0.1f * _layout.popUpSize.y},
                  {0.0f, -0.24f * _layout.popUpSize.y}, Fonts().medium, Colors().text,
                  "Your cutters earned while you were away");
        UiText& money = MoneyLine(*window, 0.4f);
        UiText& away =
            _ui.Label("Away", window->GetTransform(), kTop,
                      {_layout.popUpSize.x, 0.08f * _layout.popUpSize.y},
                      {0.0f, -0.58f * _layout.popUpSize.y}, Fonts().medium, Colors().text);
        Button& claim = WindowButton(*window, "Claim Button", "Claim", false, Colors().button);
        Button& video = VideoButton(*window, "x3 Video");
        popUp.SetWidgets(&money, &claim, BurstTemplate(), &away);
        UiFactory::OnClick(claim, popUp, &OfflineRewardsPopUp::OnClickClam);
        UiFactory::OnClick(video, popUp, &OfflineRewardsPopUp::OnClickReward);
        return popUp;
    }

    RewardPopUp& BuildRewardPopUp(Transform& canvas) {
        SceneObject* window = nullptr;
        auto& popUp = PopUpShell<RewardPopUp>(canvas, "Reward Pop-Up", window);
        WindowTitle(*window, "Free Coins");
        UiText& money = MoneyLine(*window, 0.35f);
        Button& decline =
            WindowButton(*window, "Decline Button", "No Thanks", false, Colors().buttonDisabled);
        Button& video = VideoButton(*window, "Watch Video");
        popUp.SetWidgets(&money, &decline, BurstTemplate());
        UiFactory::OnClick(decline, popUp, &RewardPopUp::OnClickLoose);
        UiFactory::OnClick(video, popUp, &RewardPopUp::OnClickReward);
        return popUp;
    }

    PopUpPanel& BuildMessagePopUp(Transform& canvas) {
        SceneObject* window = nullptr;
        auto& popUp = PopUpShell<PopUpPanel>(canvas, "Message Pop-Up", window);
        UiText& title = WindowTitle(*window, "");
        UiText& message =
            _ui.Label("Message", window->GetTransform(), kCentre,
                      {0.86f * _layout.popUpSize.x, 0.4f * _layout.popUpSize.y},
                      {0.0f, 0.04f * _layout.popUpSize.y}, Fonts().large, Colors().text);
        message.SetWrap(true);
        Button& first = WindowButton(*window, "First Button", "Ok", false, Colors().button);
        Button& second = WindowButton(*window, "Second Button", "No", true, Colors().button);
        popUp.SetTitleTxt(&title);
        popUp.SetMessageTxt(&message);
        popUp.SetButtons({&first, &second});
        return popUp;
    }

    Engine& _engine;
    const ScreenLayout& _layout;
    UiFactory _ui;
    std::vector<SceneObject*> _popUps;
    SceneObject* _rewardContainer = nullptr;
};

}  // namespace

void MainScreensBuilder::Build(Engine& engine, const DataFile::Node& root) {
    const ScreenLayout layout = ScreenLayout::Read(root);
    Builder builder(engine, layout);
    builder.Build();
    LetPlayfieldScrollClearOfBars(engine, builder.TopBarHeight(), builder.BottomBarHeight());
}

void MainScreensBuilder::LetPlayfieldScrollClearOfBars(Engine& engine, float topBar,
                                                       float bottomBar) {
    Camera* camera = Camera::Main(engine);
    if (auto* controller = camera != nullptr ? camera->GetBehaviour<CameraController>() : nullptr) {
        controller->SetBarHeights({bottomBar, topBar});
    }
}

}  // namespace slicefall
