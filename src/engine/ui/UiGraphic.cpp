/*
 * Supplies what the drawn UI elements share: their final colour, their scale and the draw item
 * made from a rectangle's corners. ItemFor takes colour from DrawnColor and leaves kind-specific
 * fields, such as text, to the caller.
 */
#include "engine/ui/UiGraphic.h"

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace slicefall {

Color UiGraphic::DrawnColor() const {
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

RectTransform* UiGraphic::GetRectTransform() const {
    return GetBehaviour<RectTransform>();
}

// The walk's scale is borrowed through a pointer; while that is null, the scale comes from the
// transform.
Vector3 UiGraphic::WorldScale() const {
    return _walkScale != nullptr ? *_walkScale : GetTransform().WorldScale();
}

DrawItem UiGraphic::ItemFor(const std::array<Vector3, 4>& corners, float groupAlpha,
                            int sortingOrder) const {
    // Corners run bottom-left, top-left, top-right, bottom-right, so 3 minus 0 is the bottom edge.
    // From (0,0) to (0,50) it gives width 50 and a turn of 90 degrees.
    const Vector2 bottom = corners[3].XY() - corners[0].XY();
    const Vector2 left = corners[1].XY() - corners[0].XY();
    DrawItem item;
    item.space = DrawItem::Space::Screen;
    // The middle of the diagonal is the centre however the rectangle is turned.
    item.position = (corners[0] + corners[2]) * 0.5f;
    item.size = {bottom.Magnitude(), left.Magnitude()};
    // Level is the usual case; atan2 would give the same signed zero.
    item.rotationDegrees = bottom.y == 0.0f && bottom.x > 0.0f
                               ? bottom.y
                               : std::atan2(bottom.y, bottom.x) / Quaternion::kRadiansPerDegree;
    item.color = DrawnColor();
    item.color.a *= groupAlpha;
    item.sortingOrder = sortingOrder;
    item.object = &Object();
    return item;
}

}  // namespace slicefall
