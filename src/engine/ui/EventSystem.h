#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class RectTransform;
class SceneObject;
class UiGraphic;
class Engine;

// Routes the pointer to the UI. Each frame it reads the input: a press remembers the topmost
// element under the pointer, and a release over the same element clicks it (its interactable
// Button and every other click receiver on it). Make it first in a scene so its per-frame step
// runs before the game's. With several, the first enabled one does the work.
class EventSystem : public Behaviour {
  public:
    // Valid for the frame it was cast in.
    struct RaycastResult {
        SceneObject* object = nullptr;
        const UiGraphic* graphic = nullptr;
        RectTransform* rect = nullptr;
    };

    // The engine's working event system, or nullptr when there is none.
    static EventSystem* Current(Engine& engine);

    // Whether the pointer with this finger id is over a UI element that catches pointers.
    // Only the primary pointer is tracked: -1 (the mouse) and the first touch's id ask about
    // it, any other id is not over anything.
    bool IsPointerOverUi(int fingerId = -1) const;
    // Every raycast-target graphic under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // The object a click at this point would go to: the nearest object at or above the
    // topmost element that has an enabled click receiver. The topmost element blocks the ones
    // under it even when it has no receiver.
    SceneObject* ClickTargetAt(Vector2 screenPoint) const;
    // The object a press went to and whose release is still to come, in the engine's working
    // event system; nullptr when none is held.
    static SceneObject* HeldIn(Engine& engine);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    static void DeliverClick(SceneObject& target);

    Ref<SceneObject> _pressed;
};

}  // namespace slicefall
