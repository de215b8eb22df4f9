/*
 * Draws the fold's text as a plus or minus picture, and draws nothing when the text is empty or
 * fully transparent.
 */
#include "game/screens/widgets/FoldSign.h"

#include <algorithm>
#include <cmath>

#include "game/look/GameShapes.h"

namespace slicefall {

void FoldSign::AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners,
                              float groupAlpha, int sortingOrder) const {
    if (Text().empty()) {
        return;
    }
    DrawItem item = ItemFor(corners, groupAlpha, sortingOrder);
    if (!(item.color.a > 0.0f)) {
        return;
    }
    item.kind = DrawItem::Kind::Shape;
    // Any text other than "+" gets the minus.
    item.shape = Text() == "+" ? GameShapes::FOLD_PLUS : GameShapes::FOLD_MINUS;
    // Based on the shorter side so the square fits: a 100 by 50 rectangle gives 30 by 30.
    const float side = 0.6f * std::min(std::fabs(item.size.x), std::fabs(item.size.y));
    item.size = {side, side};
    list.items.push_back(std::move(item));
}

}  // namespace slicefall
