/*
 * Pop and Shake restart one shared timer through Begin, and OnFrame then writes scale, rotation
 * and tint from the elapsed time until Settle restores them. A positive _duration is what marks a
 * jolt as running. A new jolt replaces the settings of the one before.
 */
#include "game/screens/widgets/UiJolt.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiGraphic.h"

namespace slicefall {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Wobbles a second of a shake.
constexpr float kShakeRate = 14.0f;

}  // namespace

UiJolt& UiJolt::On(UiGraphic& graphic) {
    if (UiJolt* jolt = graphic.GetBehaviour<UiJolt>()) {
        return *jolt;
    }
    return graphic.Object().AddBehaviour<UiJolt>();
}

void UiJolt::Begin(float duration) {
    // A jolt started during another keeps the first one's rest values; reading them mid-swell
    // would make the enlarged scale permanent.
    if (!Running()) {
        _restScale = GetTransform().LocalScale();
        _restRotation = GetTransform().LocalRotation();
    }
    _elapsed = 0.0f;
    _duration = duration;
    _popScale = 1.0f;
    _shakeDegrees = 0.0f;
    _tint = {1, 1, 1, 1};
}

void UiJolt::Pop(const JuiceLook::Pop& pop) {
    Begin(pop.duration);
    _popScale = pop.scale;
}

void UiJolt::Shake(const JuiceLook::Shake& shake) {
    Begin(shake.duration);
    _shakeDegrees = shake.degrees;
    _tint = shake.tint;
}

void UiJolt::OnFrame() {
    if (!Running()) {
        return;
    }
    _elapsed += GetEngine().GetTime().UnscaledDeltaTime();
    if (_elapsed >= _duration) {
        Settle();
        return;
    }
    const float t = _elapsed / _duration;
    // Half a sine wave: a pop scale of 1.2 gives 1.2 at t = 0.5 and returns to 1 as t nears 1.
    const float swell = 1.0f + (_popScale - 1.0f) * std::sin(kPi * t);
    GetTransform().SetLocalScale(_restScale * swell);
    const float turn = _shakeDegrees * (1.0f - t) * std::sin(2.0f * kPi * kShakeRate * _elapsed);
    GetTransform().SetLocalRotation(_restRotation * Quaternion::Euler(0.0f, 0.0f, turn));
    if (UiGraphic* graphic = GetBehaviour<UiGraphic>()) {
        // The tint fades back to none over the second half.
        const float k = t < 0.5f ? 1.0f : 2.0f * (1.0f - t);
        graphic->SetTint({1.0f + (_tint.r - 1.0f) * k, 1.0f + (_tint.g - 1.0f) * k,
                          1.0f + (_tint.b - 1.0f) * k, 1.0f});
    }
}

void UiJolt::Settle() {
    // OnDisable also comes here with no jolt running, when the stored rest values may be out of
    // date and must not be written.
    if (!Running()) {
        return;
    }
    GetTransform().SetLocalScale(_restScale);
    GetTransform().SetLocalRotation(_restRotation);
    if (UiGraphic* graphic = GetBehaviour<UiGraphic>()) {
        graphic->SetTint({1, 1, 1, 1});
    }
    _duration = 0.0f;
}

}  // namespace slicefall
