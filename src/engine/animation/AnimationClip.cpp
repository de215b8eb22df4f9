/*
 * Stores a clip's length, loop flag and one optional curve per property, and turns a state's
 * running time into a time within the clip. An absent curve means the property is not animated,
 * which differs from a curve that reads 0.
 */
#include "engine/animation/AnimationClip.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace slicefall {

namespace {

std::size_t Slot(AnimationClip::Property property) {
    const auto slot = static_cast<std::size_t>(property);
    // An enum value can be cast from any number, so it is checked before it indexes the array.
    if (slot >= AnimationClip::PROPERTY_COUNT) {
        throw std::out_of_range("no such animated property");
    }
    return slot;
}

}  // namespace

AnimationClip::AnimationClip(float length, bool loop) : _loop(loop) {
    SetLength(length);
}

void AnimationClip::SetLength(float length) {
    // The negated comparison also refuses NaN. ClipTime and the animator both divide by this
    // length.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        throw std::invalid_argument("an animation clip needs a finite length above zero");
    }
    _length = length;
}

void AnimationClip::SetCurve(Property property, AnimationCurve curve) {
    _curves[Slot(property)] = std::move(curve);
}

void AnimationClip::SetUniformScale(const AnimationCurve& curve) {
    SetCurve(Property::ScaleX, curve);
    SetCurve(Property::ScaleY, curve);
    SetCurve(Property::ScaleZ, curve);
}

void AnimationClip::ClearCurve(Property property) {
    _curves[Slot(property)].reset();
}

bool AnimationClip::Animates(Property property) const {
    return _curves[Slot(property)].has_value();
}

const AnimationCurve* AnimationClip::Curve(Property property) const {
    const auto& curve = _curves[Slot(property)];
    return curve ? &*curve : nullptr;
}

bool AnimationClip::AnimatesAnything() const {
    for (const auto& curve : _curves) {
        if (curve) {
            return true;
        }
    }
    return false;
}

float AnimationClip::ClipTime(double elapsed) const {
    // NaN and negative times land on the start of the clip.
    if (!(elapsed > 0.0)) {
        return 0.0f;
    }
    if (!_loop) {
        return elapsed >= _length ? _length : static_cast<float>(elapsed);
    }
    // With a length of 2, an elapsed time of 5 gives 1, and exactly 4 gives 0.
    return static_cast<float>(std::fmod(elapsed, static_cast<double>(_length)));
}

}  // namespace slicefall
