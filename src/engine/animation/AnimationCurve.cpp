/*
 * Builds curves from keys and evaluates them. The constructor and the factories all insert through
 * AddKey, which keeps times sorted and distinct, and Evaluate relies on that order for its binary
 * search and its division by the gap between keys.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace slicefall {

namespace {

void RequireOrdered(float t0, float t1, bool allowEqual) {
    if (!std::isfinite(t0) || !std::isfinite(t1) || t1 < t0 || (!allowEqual && t1 == t0)) {
        throw std::invalid_argument("curve end time must come after its start time");
    }
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& key : keys) {
        AddKey(key);
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    RequireOrdered(t0, t1, false);
    // Using the line's own slope at both ends makes the cubic collapse to a straight line. The
    // outer tangents stay 0 because Evaluate holds the end values there.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    RequireOrdered(t0, t1, false);
    return AnimationCurve{Keyframe{t0, v0}, Keyframe{t1, v1}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    RequireOrdered(t0, t1, true);
    // With equal times the second key replaces the first, leaving a single key.
    return AnimationCurve{Keyframe{t0, value}, Keyframe{t1, value}};
}

std::size_t AnimationCurve::AddKey(Keyframe key) {
    if (!std::isfinite(key.time)) {
        throw std::invalid_argument("a curve key needs a finite time");
    }
    // Finds the first key not earlier than the new one, which is either the key to replace or the
    // place to insert before.
    const auto at =
        std::lower_bound(_keys.begin(), _keys.end(), key.time,
                         [](const Keyframe& existing, float time) { return existing.time < time; });
    const auto index = static_cast<std::size_t>(at - _keys.begin());
    if (at != _keys.end() && at->time == key.time) {
        *at = key;
    } else {
        _keys.insert(at, key);
    }
    return index;
}

void AnimationCurve::RemoveKey(std::size_t index) {
    if (index >= _keys.size()) {
        throw std::out_of_range("no curve key at that index");
    }
    _keys.erase(_keys.begin() + static_cast<std::ptrdiff_t>(index));
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    // NaN falls through to the first key rather than poisoning whatever it drives.
    if (!(time > _keys.front().time)) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // The time now lies strictly between the first and last keys, so both neighbours exist and
    // their span is above zero.
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time,
                         [](float t, const Keyframe& existing) { return t < existing.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    // Tangents are in value per second, while s runs from 0 to 1, so they are scaled by the span.
    const float m0 = a.outTangent * span;
    const float m1 = b.inTangent * span;
    // An infinite tangent makes a step: the earlier value holds until the next key.
    if (!std::isfinite(m0) || !std::isfinite(m1)) {
        return a.value;
    }
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights. From 0 to 10 over one second with flat tangents, s = 0.25 gives h01 =
    // 0.15625 and a value of 1.5625.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * m0 + h01 * b.value + h11 * m1;
}

}  // namespace slicefall
