/*
 * Holds the pieces that the screen builders derived from ScreenKit share: bars, the highlight
 * pulse, button looks, badges and the price of an upgrade button. They read sizes and colours from
 * the layout and make objects through the engine or the widget factory. The layout is held by
 * reference, so it must outlive the builder.
 */
#include "game/startup/screens/ScreenKit.h"

#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/render/BasicShapes.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/look/GameShapes.h"
#include "game/look/Juice.h"
#include "game/screens/buttons/UpgradeBtn.h"
#include "game/screens/widgets/SimpleBtn.h"

namespace slicefall {

ScreenKit::ScreenKit(Engine& engine, const ScreenLayout& layout)
    : _engine(engine), _layout(layout), _ui(engine) {
    _ui.SetPressedLook(Juice::Of(engine).Look().press);
}

SceneObject& ScreenKit::Band(const char* name, Transform& parent, bool top, float height) {
    SceneObject& bar = _engine.CreateObject(name, &parent);
    auto& rect = bar.AddBehaviour<RectTransform>();
    // Both anchors and the pivot lie on the same screen edge, so the band grows inwards from it.
    // The anchors span the full width, hence a width delta of 0, and the height is exact.
    const float y = top ? 1.0f : 0.0f;
    rect.SetAnchorMin({0.0f, y});
    rect.SetAnchorMax({1.0f, y});
    rect.SetPivot({0.5f, y});
    rect.SetSizeDelta({0.0f, height});
    rect.SetAnchoredPosition({});
    Color color = Colors().panel;
    // The palette's panel colour may be translucent; a band must hide what scrolls beneath it.
    color.a = 1.0f;
    _ui.Image(bar, top ? GameShapes::HUD_PANEL : GameShapes::HUD_PANEL_BOTTOM, color);
    return bar;
}

Animator& ScreenKit::AddPulse(SceneObject& object) {
    auto& animator = object.AddBehaviour<Animator>();
    AnimationClip idle;
    // Idle holds the scale at 1 instead of leaving it alone, so that an object leaving Pulse
    // halfway returns to its normal size.
    idle.SetUniformScale(AnimationCurve::Constant(0.0f, idle.Length(), 1.0f));
    animator.AddState("Idle", idle);
    AnimationClip pulse(_layout.pulsePeriod, true);
    // Starts and ends at 1, so repeats join without a jump. With a period of 2 and a scale of 1.1
    // it peaks at 1.1 after 1 second.
    pulse.SetUniformScale(AnimationCurve({{0.0f, 1.0f},
                                          {0.5f * _layout.pulsePeriod, _layout.pulseScale},
                                          {_layout.pulsePeriod, 1.0f}}));
    animator.AddState("Pulse", pulse);
    animator.AddTransition("Idle", "Pulse", "Highlighting", true);
    animator.AddTransition("Pulse", "Idle", "Highlighting", false);
    return animator;
}

void ScreenKit::Looks(SimpleBtn& button, Color normal) {
    button.SetLooks({BasicShapes::ROUNDED_RECT, normal},
                    {BasicShapes::ROUNDED_RECT, Colors().buttonDisabled});
}

void ScreenKit::Decoration(SceneObject& object, Vector2 area, ShapeName shape, float size,
                           float inset, bool top) {
    // The image's area is given in fractions of the object, so `area` must be its real size and
    // not zero. For 200 x 100, size 40 and inset 10, the top case gives bottom 50 and the area
    // (0.05, 0.5) to (0.25, 0.9); centred, bottom is 30 and y runs from 0.3 to 0.7.
    const float bottom = top ? area.y - inset - size : 0.5f * (area.y - size);
    UiImage& image = _ui.Image(object, shape, Colors().text);
    image.SetRaycastTarget(false);
    image.SetArea({inset / area.x, bottom / area.y},
                  {(inset + size) / area.x, (bottom + size) / area.y});
}

void ScreenKit::BuildPrice(UpgradeBtn& button, SceneObject& object, Vector2 anchor, Vector2 size,
                           float fontSize, Vector2 offset, bool withCoin) {
    SceneObject& price = _ui.Rect("Price", object.GetTransform(), anchor, size, offset);
    // At font size 40 the coin is 32 and the text gives up 40 of its width, which leaves a gap of
    // 8. Without a coin the text has the full width.
    const float coinSize = withCoin ? 0.8f * fontSize : 0.0f;
    if (withCoin) {
        SceneObject& coin =
            _ui.Rect("Coin", price.GetTransform(), Anchor::LEFT, {coinSize, coinSize});
        _ui.Image(coin, GameShapes::COIN, Colors().coin).SetRaycastTarget(false);
    }
    UiText& priceTxt = _ui.Label("Price Text", price.GetTransform(), Anchor::RIGHT,
                                 {size.x - 1.25f * coinSize, size.y}, {}, fontSize,
                                 withCoin ? Colors().text : Colors().coin);
    priceTxt.SetAlignment(UiText::Align::Right);
    // Lies on the same rectangle as the price; the button gets both, to show one in place of the
    // other.
    SceneObject& video = _ui.Rect("Watch Video", object.GetTransform(), anchor, size, offset);
    _ui.Image(video, BasicShapes::ROUNDED_RECT, Colors().video).SetRaycastTarget(false);
    // The mark of a button that plays a video.
    const float badge = std::min(size.y, 1.1f * fontSize);
    Decoration(video, size, GameShapes::VIDEO_BADGE, badge, 0.1f * badge, false);
    _ui.Label("Caption", video.GetTransform(), Anchor::RIGHT, {size.x - 1.2f * badge, size.y}, {},
              std::max(fontSize * 0.8f, Fonts().small), Colors().text, "Video");
    button.SetPriceWidgets(&priceTxt, &price, &video);
}

}  // namespace slicefall
