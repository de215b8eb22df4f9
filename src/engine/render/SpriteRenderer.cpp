#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/scene/SceneObject.h"

namespace slicefall {

void SpriteRenderer::AppendDrawItems(DrawList& list) const {
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.WorldScale();
    DrawItem& item = list.items.emplace_back();
    item.kind = DrawItem::Kind::Shape;
    item.space = DrawItem::Space::World;
    item.shape = _shape;
    // Most pictures sit on their object, which needs no transform of the offset.
    item.position = _offset.x == 0.0f && _offset.y == 0.0f
                        ? transform.Position()
                        : transform.TransformPoint({_offset.x, _offset.y, 0.0f});
    // Signed: a negative scale mirrors the picture, as a slice turning edge-on does.
    item.size = {_size.x * scale.x, _size.y * scale.y};
    item.rotationDegrees = transform.Rotation().ZDegrees();
    item.color = _color;
    item.sortingOrder = _sortingOrder;
    item.object = &Object();
}

}  // namespace slicefall
