#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

// Pulses its object's uniform scale between two values, the curve shaping the speed.
class ScaleAnimation : public Behaviour {
  public:
    void SetMinAndMaxScales(Vector2 minAndMax) { _minAndMaxScales = minAndMax; }
    void SetSpeed(float speed) { _speed = speed; }
    // Speed factor over the position between the two scales (0..1); keep it above 0.
    void SetCurve(AnimationCurve curve) { _curve = std::move(curve); }
    float TargetScale() const { return _targetScale; }

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    Vector2 _minAndMaxScales{1.0f, 1.1f};
    float _speed = 1.0f;
    AnimationCurve _curve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float _targetScale = 1.0f;
};

}  // namespace slicefall
