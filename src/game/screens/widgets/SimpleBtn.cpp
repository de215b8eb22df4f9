/*
 * Passes the button widget's clicks on, first to the OnClicked hook and then to Clicked
 * subscribers, and keeps the widget's interactable flag and its image in step with one stored
 * state.
 */
#include "game/screens/widgets/SimpleBtn.h"

#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace slicefall {

SimpleBtn::SimpleBtn() {
    AddNamedEvent("Clicked", _clicked);
}

void SimpleBtn::SetLooks(SpriteLook normal, SpriteLook disabled) {
    // Only stored: the image changes at the next SetIntractable call, or in OnCreate.
    normalSprite = normal;
    disableSprite = disabled;
}

void SimpleBtn::OnCreate() {
    _btn = GetBehaviour<Button>();
    if (Button* button = _btn.Get()) {
        // The look carries the state; the widget's own grey tint would darken it twice.
        button->SetDisabledColor(button->NormalColor());
        _btnClicked = Listen(button->Clicked(), [this] {
            OnClicked();
            _clicked.Raise(*this);
        });
    }
    // Applies a state that was set before the widget was found, when SetIntractable could only
    // store it.
    SetIntractable(_intractable);
}

void SimpleBtn::SetIntractable(bool intractable) {
    _intractable = intractable;
    Button* button = _btn.Get();
    if (button == nullptr) {
        return;
    }
    button->SetInteractable(intractable);
    if (UiImage* image = button->TargetImage()) {
        const SpriteLook& look = intractable ? normalSprite : disableSprite;
        image->SetShape(look.shape);
        image->SetColor(look.color);
    }
}

}  // namespace slicefall
