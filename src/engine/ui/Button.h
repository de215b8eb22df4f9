#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/ClickReceiver.h"

namespace slicefall {

class UiImage;

// A clickable control. It raises Clicked on each click while interactable, and shows whether
// it is by tinting its target image (the image on its own object unless set otherwise).
class Button : public Behaviour, public ClickReceiver {
  public:
    // Near white at half alpha: greyed out yet still readable.
    static constexpr Color DEFAULT_DISABLED_COLOR{0.78f, 0.78f, 0.78f, 0.5f};

    Event<>& Clicked() { return _clicked; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);

    UiImage* TargetImage() const;
    void SetTargetImage(UiImage* image);
    Color NormalColor() const { return _normalColor; }
    void SetNormalColor(Color color);
    Color DisabledColor() const { return _disabledColor; }
    void SetDisabledColor(Color color);

    // While a press on the button waits for its release, the button and what lies on it are
    // drawn this much smaller about its centre, and their colours times this shade; the
    // rectangle the pointer hits stays as it is. 1 and 1 show no press.
    float PressedScale() const { return _pressedScale; }
    float PressedShade() const { return _pressedShade; }
    void SetPressedLook(float scale, float shade) {
        _pressedScale = scale;
        _pressedShade = shade;
    }
    bool IsPressed() const;
    // The engine's sound played at each click; empty for none.
    void SetClickSound(std::string name) { _clickSound = std::move(name); }
    // Raised for a click the button swallows because it is not interactable.
    Event<>& Refused() { return _refused; }

    // From the event system; a button that is not interactable swallows the click.
    void ReceiveClick() override;

  protected:
    // Again on the first frame, for an image added after the button.
    void OnCreate() override { ApplyLook(); }
    void OnStart() override { ApplyLook(); }

  private:
    void ApplyLook();

    Event<> _clicked;
    Event<> _refused;
    std::string _clickSound;
    Ref<UiImage> _targetImage;
    bool _targetChosen = false;
    bool _interactable = true;
    Color _normalColor;
    Color _disabledColor = DEFAULT_DISABLED_COLOR;
    float _pressedScale = 1.0f;
    float _pressedShade = 1.0f;
};

}  // namespace slicefall
