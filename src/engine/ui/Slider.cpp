/*
 * Stores the clamped value, stretches the fill's anchors to it and only then raises the event, so
 * a listener reads the new value.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

namespace slicefall {

void Slider::SetNormalizedValue(float value) {
    // The negated test also catches NaN, which fails every ordered comparison.
    if (!(value > 0.0f)) {
        value = 0.0f;
    } else if (value > 1.0f) {
        value = 1.0f;
    }
    if (value == _value) {
        return;
    }
    _value = value;
    ApplyFill();
    _valueChanged.Raise(_value);
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    ApplyFill();
}

void Slider::ApplyFill() {
    if (RectTransform* fill = _fillRect.Get()) {
        fill->SetAnchorMin({0.0f, fill->AnchorMin().y});
        fill->SetAnchorMax({_value, fill->AnchorMax().y});
    }
}

}  // namespace slicefall
