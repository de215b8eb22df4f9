#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/animation/Keyframe.h"

namespace slicefall {

// A value over time made of keys joined by cubic Hermite segments. Before the first key and
// after the last the curve holds that key's value; an empty curve reads 0.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; two keys at the same time keep the later one given.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); t1 must be after t0.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), starting and arriving with zero slope; t1 must be after t0.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The value throughout t0..t1 (and, held, outside it); t1 must not be before t0.
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    // Keeps the keys sorted by time and returns where the key went; a key at the time of an
    // existing one replaces it. A time that is not finite is refused.
    std::size_t AddKey(Keyframe key);
    void RemoveKey(std::size_t index);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    std::size_t KeyCount() const { return _keys.size(); }
    bool Empty() const { return _keys.empty(); }
    // Time of the last key, 0 for an empty curve.
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

  private:
    std::vector<Keyframe> _keys;
};

}  // namespace slicefall
