#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

namespace slicefall {

class Engine;
class SceneObject;

// A one-shot watcher: calls back once its condition holds, then removes itself at the end of
// that frame. Panels use it to wait for the end of a show or hide animation.
class LateCall : public Behaviour {
  public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    // Added to go when that is given and alive, else to a new object of its own in engine.
    static LateCall& Create(Engine& engine, SceneObject* go);
    static Routine CallAfterConditionCor(Condition condition, Action onFinished);

    // The first check runs inside this call, so onFinished may run before it returns.
    void Call(Condition condition, Action onFinished);
    void CompleteAndDestroy(Action onFinished);
    void Cancel();

  private:
    bool _isMineSceneObject = false;
    // Set by Cancel, so that a cancel from inside the condition still keeps the callback away.
    bool _cancelled = false;
};

}  // namespace slicefall
