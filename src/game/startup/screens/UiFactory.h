#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/ShapeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/look/GameSounds.h"
#include "game/look/JuiceLook.h"
#include "game/screens/widgets/PanelAnimations.h"

namespace slicefall {

class Engine;
class RectTransform;
class SceneObject;
class Transform;
class UiImage;
class UiText;

// Small steps of building a screen in code: rectangles, images, labels and buttons.
class UiFactory {
  public:
    explicit UiFactory(Engine& engine) : _engine(engine) {}

    // A rectangle anchored at one point of its parent (anchor = pivot), at an offset from it.
    SceneObject& Rect(const std::string& name, Transform& parent, Vector2 anchor, Vector2 size,
                      Vector2 offset = {});
    // A rectangle filling its parent.
    SceneObject& Fill(const std::string& name, Transform& parent);
    UiImage& Image(SceneObject& object, ShapeName shape, Color color);
    UiText& Label(const std::string& name, Transform& parent, Vector2 anchor, Vector2 size,
                  Vector2 offset, float fontSize, Color color, std::string text = {});
    // A filled label over the whole of `object`, letting the pointer through.
    UiText& LabelOn(SceneObject& object, float fontSize, Color color, std::string text = {});
    // A rounded button with an image and the widget, and a centred caption when given.
    Button& ButtonOn(SceneObject& object, Color color, const std::string& caption = {},
                     float fontSize = 0.0f, Color captionColor = {});

    // A panel over a dimmed screen, which also keeps taps from what lies beneath, with a window
    // in the middle that pops in and out. T is the panel's show/hide behaviour.
    struct PopUpLook {
        Vector2 size;
        Color dim;
        Color window;
        float showSeconds = 0;
        float hideSeconds = 0;
    };
    template <class T>
    T& PopUp(Transform& parent, const std::string& name, const PopUpLook& look,
             SceneObject*& window) {
        SceneObject& object = Fill(name, parent);
        Image(object, BasicShapes::BOX, look.dim);
        window = &Rect("Window", object.GetTransform(), {0.5f, 0.5f}, look.size);
        Image(*window, BasicShapes::ROUNDED_RECT, look.window);
        Animator& animator = PanelAnimations::Add(*window, look.showSeconds, look.hideSeconds);
        auto& panel = object.AddBehaviour<T>();
        panel.SetAnim(&animator);
        return panel;
    }

    // How the buttons made from here on show a press.
    void SetPressedLook(JuiceLook::Press press) { _press = press; }
    Button& Pressable(Button& button) const {
        button.SetPressedLook(_press.scale, _press.shade);
        button.SetClickSound(GameSounds::TAP);
        return button;
    }

    // Binds a button to a handler of a behaviour, for as long as that behaviour lives.
    template <class T>
    static void OnClick(Button& button, T& target, void (T::*handler)()) {
        target.ListenForLife(button.Clicked(), [&target, handler] { (target.*handler)(); });
    }

  private:
    Engine& _engine;
    JuiceLook::Press _press;
};

}  // namespace slicefall
