#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "game/look/JuiceLook.h"

namespace slicefall {

class UiGraphic;

// A short jolt of a widget's look: a pop (it swells and settles) or a shake (it wobbles,
// tinted). It moves with real time and puts the object's scale, turn and tint back when done.
class UiJolt : public Behaviour {
  public:
    // The jolt on a graphic's object, added on first use.
    static UiJolt& On(UiGraphic& graphic);

    void Pop(const JuiceLook::Pop& pop);
    void Shake(const JuiceLook::Shake& shake);
    bool Running() const { return _duration > 0.0f; }

  protected:
    void OnFrame() override;
    void OnDisable() override { Settle(); }

  private:
    void Begin(float duration);
    void Settle();

    float _elapsed = 0, _duration = 0;
    float _popScale = 1, _shakeDegrees = 0;
    Color _tint{1, 1, 1, 1};
    Vector3 _restScale{1, 1, 1};
    Quaternion _restRotation = Quaternion::Identity();
};

}  // namespace slicefall
