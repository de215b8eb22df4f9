/*
 * Moves a uniform scale towards a target each frame and swaps the target on arrival, so the object
 * swings between its two limits.
 */
#include "game/screens/widgets/ScaleAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"

namespace slicefall {

void ScaleAnimation::OnStart() {
    _targetScale = _minAndMaxScales.y;
}

void ScaleAnimation::OnFrame() {
    const float low = _minAndMaxScales.x;
    const float high = _minAndMaxScales.y;
    const float current = GetTransform().LocalScale().x;
    const float t = high > low ? std::clamp((current - low) / (high - low), 0.0f, 1.0f) : 0.0f;
    const float step = _curve.Evaluate(t) * _speed * GetEngine().GetTime().DeltaTime();
    const float distance = _targetScale - current;
    // Lands on the target instead of overshooting: at 1.09 with target 1.1 and step 0.02, the
    // result is 1.1.
    const float next =
        std::fabs(distance) <= step ? _targetScale : current + (distance > 0 ? step : -step);
    GetTransform().SetLocalScale({next, next, next});
    if (std::fabs(next - _targetScale) <= 0.001f) {
        _targetScale = _targetScale < high ? high : low;
    }
}

}  // namespace slicefall
