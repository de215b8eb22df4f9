/*
 * Turns trigger contacts into cuts: the touched object must carry the tag and a Fruit not yet
 * being destroyed, and the blade must know its cutter, before CutIt runs and the event is raised.
 * Switching the blade off disables only its collider, so its pictures are left as they are.
 */
#include "game/playfield/cutters/CutterHandle.h"

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/fruit/Fruit.h"

namespace slicefall {

void CutterHandle::SetRenderers(std::vector<SpriteRenderer*> renderers) {
    _rendersInSortingOrder.assign(renderers.begin(), renderers.end());
}

void CutterHandle::SetCollider(Collider* collider) {
    _collider = collider;
}

int CutterHandle::SortingOrder() const {
    return _rendersInSortingOrder.empty() || !_rendersInSortingOrder.front()
               ? 0
               : _rendersInSortingOrder.front()->SortingOrder();
}

// Renderer i gets order + i: with order 15 the first has 15 and the second 16. SortingOrder reads
// back the first.
void CutterHandle::SetSortingOrder(int order) {
    for (std::size_t i = 0; i < _rendersInSortingOrder.size(); ++i) {
        if (SpriteRenderer* renderer = _rendersInSortingOrder[i].Get()) {
            renderer->SetSortingOrder(order + static_cast<int>(i));
        }
    }
}

bool CutterHandle::Active() const {
    return _collider && _collider->Enabled();
}

void CutterHandle::SetActive(bool active) {
    if (Collider* collider = _collider.Get()) {
        collider->SetEnabled(active);
    }
}

void CutterHandle::OnTriggerEntered(Collider& other) {
    if (!other.Object().HasTag("Fruit")) {
        return;
    }
    Fruit* fruit = other.Object().GetBehaviour<Fruit>();
    // Two blades touching one fruit in the same step must not cut (and pay for) it twice.
    if (fruit == nullptr || fruit->IsDestroying() || !_cutter) {
        return;
    }
    fruit->CutIt(_cutter->Index());
    _cutFruit.Raise(*fruit);
}

}  // namespace slicefall
