/*
 * Draws one white world-space shape centred on the object, sized anew from the camera at each
 * call, and draws nothing when the object has no camera.
 */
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
    // The orthographic size is half the view height: 5 with an aspect of 0.5 gives 5 by 10.
    const float height = 2.0f * camera->OrthographicSize();
    DrawItem& item = list.items.emplace_back();
    item.kind = DrawItem::Kind::Shape;
    item.space = DrawItem::Space::World;
    item.shape = GameShapes::BACKDROP;
    item.position = GetTransform().Position();
    item.size = {height * camera->Aspect(), height};
    item.color = {1.0f, 1.0f, 1.0f, 1.0f};
    item.sortingOrder = SORTING_ORDER;
    item.object = &Object();
}

}  // namespace slicefall
