/*
 * Reacts to clicks and keeps the target image's tint in step with the interactable state. Each
 * setter that affects the look stores its value and then calls ApplyLook, which does nothing while
 * there is no image.
 */
#include "engine/ui/Button.h"

#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"

namespace slicefall {

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    ApplyLook();
}

UiImage* Button::TargetImage() const {
    return _targetChosen ? _targetImage.Get() : GetBehaviour<UiImage>();
}

void Button::SetTargetImage(UiImage* image) {
    // The image being let go returns to the default colour, or it would keep this button's tint.
    // Passing null also counts as a choice: TargetImage then gives null, not the object's own
    // image.
    if (UiImage* previous = TargetImage(); previous != nullptr && previous != image) {
        previous->SetTint(Color{});
    }
    _targetImage = image;
    _targetChosen = true;
    ApplyLook();
}

void Button::SetNormalColor(Color color) {
    _normalColor = color;
    ApplyLook();
}

void Button::SetDisabledColor(Color color) {
    _disabledColor = color;
    ApplyLook();
}

bool Button::IsPressed() const {
    return _interactable && IsActiveAndEnabled() && EventSystem::HeldIn(GetEngine()) == &Object();
}

void Button::ReceiveClick() {
    if (!_interactable) {
        _refused.Raise();
        return;
    }
    if (!_clickSound.empty()) {
        Audio::Of(GetEngine()).Play(_clickSound, GetEngine());
    }
    _clicked.Raise();
}

void Button::ApplyLook() {
    if (UiImage* image = TargetImage()) {
        image->SetTint(_interactable ? _normalColor : _disabledColor);
    }
}

}  // namespace slicefall
