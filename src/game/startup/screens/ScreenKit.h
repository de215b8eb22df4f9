#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/ShapeName.h"
#include "game/startup/screens/ScreenLayout.h"
#include "game/startup/screens/UiFactory.h"

namespace slicefall {

class Animator;
class Engine;
class SceneObject;
class SimpleBtn;
class Transform;
class UpgradeBtn;

// Where a widget sits on its parent.
struct Anchor {
    static constexpr Vector2 TOP{0.5f, 1.0f};
    static constexpr Vector2 BOTTOM{0.5f, 0.0f};
    static constexpr Vector2 CENTRE{0.5f, 0.5f};
    static constexpr Vector2 TOP_LEFT{0.0f, 1.0f};
    static constexpr Vector2 TOP_RIGHT{1.0f, 1.0f};
    static constexpr Vector2 LEFT{0.0f, 0.5f};
    static constexpr Vector2 RIGHT{1.0f, 0.5f};
};

// What the builders of "Main"'s screens are made with: the engine, the layout, the widget
// factory with the game's press, and the pieces several screens repeat.
class ScreenKit {
  public:
    ScreenKit(Engine& engine, const ScreenLayout& layout);

  protected:
    const ScreenLayout::Palette& Colors() const { return _layout.palette; }
    const ScreenLayout::FontSizes& Fonts() const { return _layout.fonts; }

    // An opaque band across the top or the bottom of the screen: what scrolls under it is
    // hidden, and taps on it do not reach the playfield.
    SceneObject& Band(const char* name, Transform& parent, bool top, float height);
    // The collect button's and the tutorial's glow: a slow pulse while "Highlighting" is on.
    Animator& AddPulse(SceneObject& object);
    void Looks(SimpleBtn& button, Color normal);
    // A square picture over a part of `object` (of size `area`), `inset` from its left edge and
    // from its top (or centred up and down when `top` is false). A second image on the object,
    // not an object of its own: decorations leave the scene's objects as they are.
    void Decoration(SceneObject& object, Vector2 area, ShapeName shape, float size, float inset,
                    bool top);
    // Price with a coin, or the video badge, on the right of an upgrade button. Without the
    // coin (where a row has no width to spare for it) the price is written in the coin's gold.
    void BuildPrice(UpgradeBtn& button, SceneObject& object, Vector2 anchor, Vector2 size,
                    float fontSize, Vector2 offset = {}, bool withCoin = true);

    Engine& _engine;
    const ScreenLayout& _layout;
    UiFactory _ui;
};

}  // namespace slicefall
