#include "engine/ui/UiImage.h"

#include "engine/render/DrawList.h"

namespace slicefall {

void UiImage::AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners,
                             float groupAlpha, int sortingOrder) const {
    DrawItem item = ItemFor(corners, groupAlpha, sortingOrder);
    if (!(item.color.a > 0.0f)) {
        return;
    }
    item.kind = DrawItem::Kind::Shape;
    item.shape = _shape;
    list.items.push_back(std::move(item));
}

}  // namespace slicefall
