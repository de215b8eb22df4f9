/*
 * Narrows the rectangle to the image's area, then appends a shape item for it unless its alpha is
 * not above zero.
 */
#include "engine/ui/UiImage.h"

#include "engine/render/DrawList.h"

namespace slicefall {

std::array<Vector3, 4> UiImage::InArea(const std::array<Vector3, 4>& corners) const {
    if (_areaMin == Vector2{0.0f, 0.0f} && _areaMax == Vector2{1.0f, 1.0f}) {
        return corners;
    }
    // Corners run bottom-left, top-left, top-right, bottom-right.
    const Vector3 across = corners[3] - corners[0];
    const Vector3 up = corners[1] - corners[0];
    // Works along the rectangle's own edges, so the area turns with it. With the left corner at x
    // 10 and an unrotated width of 200, u 0.25 gives x 60.
    const auto at = [&](float u, float v) { return corners[0] + across * u + up * v; };
    return {at(_areaMin.x, _areaMin.y), at(_areaMin.x, _areaMax.y), at(_areaMax.x, _areaMax.y),
            at(_areaMax.x, _areaMin.y)};
}

void UiImage::AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners,
                             float groupAlpha, int sortingOrder) const {
    DrawItem item = ItemFor(InArea(corners), groupAlpha, sortingOrder);
    if (!(item.color.a > 0.0f)) {
        return;
    }
    item.kind = DrawItem::Kind::Shape;
    item.shape = _shape;
    list.items.push_back(std::move(item));
}

}  // namespace slicefall
