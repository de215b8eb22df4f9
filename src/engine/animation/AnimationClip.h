#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "engine/animation/AnimationCurve.h"

namespace slicefall {

// What one animator state plays: a length in seconds, whether it loops, and optional curves
// over the clip's own time for the object's local scale, its alpha group's alpha and an offset
// from its resting local position.
class AnimationClip {
  public:
    enum class Property : std::size_t { ScaleX, ScaleY, ScaleZ, Alpha, OffsetX, OffsetY };
    static constexpr std::size_t PROPERTY_COUNT = 6;

    // A second long, not looping, animating nothing: a state that only marks time.
    AnimationClip() = default;
    // The length must be above zero, or the normalized time of its state would be undefined.
    explicit AnimationClip(float length, bool loop = false);

    float Length() const { return _length; }
    void SetLength(float length);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    void SetCurve(Property property, AnimationCurve curve);
    // The same curve on all three scale axes.
    void SetUniformScale(const AnimationCurve& curve);
    void ClearCurve(Property property);
    bool Animates(Property property) const;
    const AnimationCurve* Curve(Property property) const;
    bool AnimatesAnything() const;

    // Where in the clip a state that has run `elapsed` seconds of clip time is: wrapped when
    // looping, held at the end otherwise.
    float ClipTime(double elapsed) const;

  private:
    float _length = 1.0f;
    bool _loop = false;
    std::array<std::optional<AnimationCurve>, PROPERTY_COUNT> _curves;
};

}  // namespace slicefall
