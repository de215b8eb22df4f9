/*
 * Adds one world-space text item to the frame's draw list, placed and turned by the object's
 * transform, or nothing when the text is empty.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/scene/SceneObject.h"

namespace slicefall {

void TextMesh::AppendDrawItems(DrawList& list) const {
    if (_text.empty()) {
        return;
    }
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.WorldScale();
    DrawItem& item = list.items.emplace_back();
    item.kind = DrawItem::Kind::Text;
    item.space = DrawItem::Space::World;
    item.position = transform.Position();
    // No box: the line is as wide as its text.
    item.size = {0.0f, 0.0f};
    item.rotationDegrees = transform.Rotation().ZDegrees();
    item.color = _color;
    item.sortingOrder = _sortingOrder;
    item.text = _text;
    // Only the vertical scale counts, without its sign: a size of 0.5 at a scale of -2 gives 1,
    // not a negative height.
    item.textSize = _characterSize * std::fabs(scale.y);
    item.align = DrawItem::Align::Center;
    item.object = &Object();
}

}  // namespace slicefall
