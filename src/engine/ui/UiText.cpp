#include "engine/ui/UiText.h"

#include <cmath>

namespace slicefall {

void UiText::AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners, float groupAlpha,
                            int sortingOrder) const {
    if (_text.empty()) {
        return;
    }
    DrawItem item = ItemFor(corners, groupAlpha, sortingOrder);
    if (!(item.color.a > 0.0f)) {
        return;
    }
    item.kind = DrawItem::Kind::Text;
    item.text = _text;
    // The canvas scale and any scale of the element or its parents.
    item.textSize = _fontSize * std::fabs(WorldScale().y);
    item.align = _alignment;
    item.wrap = _wrap;
    list.items.push_back(std::move(item));
}

}  // namespace slicefall
