/*
 * Turns pointer input into clicks. A press stores the target found by casting the point through
 * the canvases, and the release casts again and delivers the click only if the same object comes
 * back. The enabled event systems of an engine share one list: the front one does the work, the
 * others return early from OnFrame, and the next in line takes over when the front one is
 * disabled.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClickReceiver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"

namespace slicefall {

namespace {

// Enabled event systems of one engine, in the order they were enabled.
struct EventSystems {
    std::vector<EventSystem*> enabled;
};

bool HasClickReceiver(const SceneObject& object) {
    return std::any_of(object.Behaviours().begin(), object.Behaviours().end(),
                       [](const std::unique_ptr<Behaviour>& behaviour) {
                           // Receivers that are switched off or dying do not count, so the search
                           // in ClickTargetAt goes on to the parents.
                           return behaviour->As<ClickReceiver>() != nullptr &&
                                  behaviour->IsActiveAndEnabled() && !behaviour->IsDestroying();
                       });
}

}  // namespace

EventSystem* EventSystem::Current(Engine& engine) {
    const auto& systems = engine.Shared<EventSystems>().enabled;
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
    GetEngine().Shared<EventSystems>().enabled.push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(GetEngine().Shared<EventSystems>().enabled, this);
    // Without this, a release after the system is enabled again could complete a click begun
    // before.
    _pressed.Reset();
}

SceneObject* EventSystem::HeldIn(Engine& engine) {
    const auto& systems = engine.Shared<EventSystems>().enabled;
    return systems.empty() ? nullptr : systems.front()->_pressed.Get();
}

bool EventSystem::IsPointerOverUi(int fingerId) const {
    const Input& input = GetEngine().GetInput();
    if (fingerId != -1 && fingerId != input.FirstTouchFingerId()) {
        return false;
    }
    return !RaycastAll(input.PointerPosition()).empty();
}

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    for (const Canvas* canvas : Canvas::InDrawOrder(GetEngine())) {
        // The walk lays the tree out first where needed, so the corners tested are current. Group
        // alpha is not consulted: a graphic in a group at alpha 0 can still be hit.
        canvas->Walk([&](const Canvas::Visit& visit) {
            if (visit.blocksRaycasts && visit.graphic.RaycastTarget() &&
                RectTransform::CornersContain(visit.corners, screenPoint)) {
                hits.push_back(
                    {&visit.graphic.Object(), &visit.graphic, visit.graphic.GetRectTransform()});
            }
        });
    }
    // Drawn last is on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

SceneObject* EventSystem::ClickTargetAt(Vector2 screenPoint) const {
    const std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    if (hits.empty()) {
        return nullptr;
    }
    // The climb does not stop at a canvas, so a receiver on the canvas object or above it can take
    // the click.
    for (Transform* at = &hits.front().object->GetTransform(); at != nullptr; at = at->Parent()) {
        if (HasClickReceiver(at->Object())) {
            return &at->Object();
        }
    }
    return nullptr;
}

void EventSystem::OnFrame() {
    if (Current(GetEngine()) != this) {
        return;
    }
    const Input& input = GetEngine().GetInput();
    // An element that went away while pressed does not complete the click when it returns.
    if (SceneObject* pressed = _pressed.Get();
        pressed != nullptr && !pressed->ActiveInHierarchy()) {
        _pressed.Reset();
    }
    // A quick tap shows both edges in one frame: press first, then release.
    if (input.PointerDown()) {
        // A press over nothing stores null, which also drops an older press.
        _pressed = ClickTargetAt(input.PointerPosition());
    }
    if (input.PointerUp()) {
        SceneObject* pressed = _pressed.Get();
        // Cleared before delivery, so HeldIn reports nothing for this system while the receivers
        // run; a release elsewhere clears it as well.
        _pressed.Reset();
        // Only the two ends matter: sliding off the element and back before the release still
        // clicks, while pressing one element and releasing on another clicks neither.
        if (pressed != nullptr && ClickTargetAt(input.PointerPosition()) == pressed) {
            DeliverClick(*pressed);
        }
    }
}

void EventSystem::DeliverClick(SceneObject& target) {
    // A receiver may destroy or switch off others (or itself) as it runs.
    std::vector<Ref<Behaviour>> receivers;
    // All receivers are gathered before the first call, so one that adds or removes behaviours
    // cannot upset a loop over the object's own list.
    for (const auto& behaviour : target.Behaviours()) {
        if (behaviour->As<ClickReceiver>() != nullptr) {
            receivers.emplace_back(behaviour.get());
        }
    }
    for (const Ref<Behaviour>& ref : receivers) {
        Behaviour* behaviour = ref.Get();
        // Checked right before each call, not while gathering, since an earlier receiver may have
        // switched this one off.
        if (behaviour != nullptr && behaviour->IsActiveAndEnabled() && !behaviour->IsDestroying()) {
            behaviour->As<ClickReceiver>()->ReceiveClick();
        }
    }
}

}  // namespace slicefall
