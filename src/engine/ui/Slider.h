#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class RectTransform;

// A horizontal bar that shows a value from 0 to 1 by how far its fill rectangle reaches from
// the left: the fill's anchors span 0..value of its parent across, its vertical anchors are
// its own. The game only shows progress with it, so it does not follow drags.
class Slider : public Behaviour {
  public:
    float NormalizedValue() const { return _value; }
    // Kept within 0..1 (NaN reads as 0); raises ValueChanged when the value changes.
    void SetNormalizedValue(float value);

    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* fill);

    Event<float>& ValueChanged() { return _valueChanged; }

  private:
    void ApplyFill();

    Ref<RectTransform> _fillRect;
    float _value = 0.0f;
    Event<float> _valueChanged;
};

}  // namespace slicefall
