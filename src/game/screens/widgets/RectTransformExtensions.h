#pragma once

namespace slicefall {

class RectTransform;

struct RectTransformExtensions {
    // Makes one rectangle lay out like another: size, pivot, anchors and position.
    static void CopyValuesFrom(RectTransform& transform, const RectTransform& from);
};

}  // namespace slicefall
