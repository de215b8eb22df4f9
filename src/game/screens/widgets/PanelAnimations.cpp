/*
 * Builds a panel's animator in code from a rest, a show and a hide state, and adds a component
 * that puts the animator back to rest on each enable. Add creates both and then links them; until
 * that link is made, OnEnable does nothing.
 */
#include "game/screens/widgets/PanelAnimations.h"

#include <cmath>
#include <stdexcept>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Keyframe.h"
#include "engine/scene/SceneObject.h"

namespace slicefall {

namespace {

const char* const REST_STATE = "Rest";

// Quadratic ease-out from `from` to `to` over `seconds`: leaves at twice the mean slope and
// arrives with none.
AnimationCurve EaseOut(float seconds, float from, float to) {
    // Going from 0.8 to 1 over 0.25 seconds leaves at 2 * 0.2 / 0.25 = 1.6 per second. The
    // division needs seconds above zero, which Add checks before any clip is built.
    const float slope = 2.0f * (to - from) / seconds;
    return AnimationCurve{Keyframe(0.0f, from, slope, slope), Keyframe(seconds, to, 0.0f, 0.0f)};
}

AnimationClip Clip(float seconds, float fromScale, float toScale, float fromAlpha, float toAlpha) {
    AnimationClip clip(seconds);
    clip.SetUniformScale(EaseOut(seconds, fromScale, toScale));
    clip.SetCurve(AnimationClip::Property::Alpha, EaseOut(seconds, fromAlpha, toAlpha));
    return clip;
}

}  // namespace

Animator& PanelAnimations::Add(SceneObject& panel, float showSeconds, float hideSeconds) {
    // Written as !(x > 0) so that NaN is refused as well, with isfinite catching infinity.
    // Checking before anything is added leaves a refused panel unchanged.
    if (!(showSeconds > 0.0f) || !(hideSeconds > 0.0f) || !std::isfinite(showSeconds) ||
        !std::isfinite(hideSeconds)) {
        throw std::invalid_argument("panel '" + panel.Name() +
                                    "' needs show and hide durations above zero");
    }
    auto& animator = panel.AddBehaviour<Animator>();
    // First, so that it is the default pose too.
    AnimationClip rest;
    // Rest sets both properties that the other clips animate, so playing it undoes the end of a
    // hide, scale 0.8 and alpha 0.
    rest.SetUniformScale(AnimationCurve::Constant(0.0f, rest.Length(), 1.0f));
    rest.SetCurve(AnimationClip::Property::Alpha,
                  AnimationCurve::Constant(0.0f, rest.Length(), 1.0f));
    animator.AddState(REST_STATE, rest);
    animator.AddState("Show", Clip(showSeconds, HIDDEN_SCALE, 1.0f, 0.0f, 1.0f));
    animator.AddState("Hide", Clip(hideSeconds, 1.0f, HIDDEN_SCALE, 1.0f, 0.0f));
    auto& rewinder = panel.AddBehaviour<PanelAnimations>();
    rewinder._animator = Ref<Animator>(animator);
    return animator;
}

void PanelAnimations::OnEnable() {
    if (Animator* animator = _animator.Get()) {
        animator->Play(REST_STATE);
    }
}

}  // namespace slicefall
