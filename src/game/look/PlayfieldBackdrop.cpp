#include "game/look/PlayfieldBackdrop.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneObject.h"
#include "game/look/GameShapes.h"

namespace slicefall {

void PlayfieldBackdrop::AppendDrawItems(DrawList& list) const {
    const Camera* camera = GetBehaviour<Camera>();
    if (camera == nullptr) {
        return;
    }
    // Covers the view at the picture's own proportions: a view of another shape (a landscape
    // window, a taller phone) shows a part of it rather than a stretched whole.
    const float height = 2.0f * camera->OrthographicSize();
    const float width = height * camera->Aspect();
    const Vector2 size = width / height > ART_ASPECT ? Vector2{width, width / ART_ASPECT}
                                                     : Vector2{height * ART_ASPECT, height};
    DrawItem& item = list.items.emplace_back();
    item.kind = DrawItem::Kind::Shape;
    item.space = DrawItem::Space::World;
    item.shape = GameShapes::BACKDROP;
    item.position = GetTransform().Position();
    item.size = size;
    item.color = {1.0f, 1.0f, 1.0f, 1.0f};
    item.sortingOrder = SORTING_ORDER;
    item.object = &Object();
}

}  // namespace slicefall
