/*
 * Polls a condition frame by frame, then runs a callback and removes the watcher. Create records
 * whether the host object was made for it, and Call starts the polling routine with a completion
 * that does nothing once the watcher is gone or cancelled. That completion and Cancel both end in
 * CompleteAndDestroy, which uses the record to destroy either the whole object or just this
 * behaviour.
 */
#include "game/util/LateCall.h"

#include <utility>

#include "engine/scene/Engine.h"

namespace slicefall {

LateCall& LateCall::Create(Engine& engine, SceneObject* go) {
    const bool alive = go != nullptr && go->Life().IsAlive();
    SceneObject& host = alive ? *go : engine.CreateObject("LateCall");
    LateCall& call = host.AddBehaviour<LateCall>();
    call._isMineSceneObject = !alive;
    return call;
}

Routine LateCall::CallAfterConditionCor(Condition condition, Action onFinished) {
    if (!condition) {
        co_return;
    }
    while (!condition()) {
        co_await Wait::NextFrame();
    }
    if (onFinished) {
        onFinished();
    }
}

void LateCall::Call(Condition condition, Action onFinished) {
    Action complete = [self = Ref<LateCall>(this), onFinished = std::move(onFinished)] {
        LateCall* call = self.Get();
        if (call != nullptr && !call->_cancelled) {
            call->CompleteAndDestroy(onFinished);
        }
    };
    StartRoutine(CallAfterConditionCor(std::move(condition), std::move(complete)));
}

void LateCall::CompleteAndDestroy(Action onFinished) {
    const Ref<LateCall> self(this);
    if (onFinished) {
        onFinished();
    }
    // The callback may have destroyed this watcher, so the reference is tested before any member
    // is read.
    if (!self) {
        return;
    }
    // End-of-frame destruction ignores a second request, so a repeated call is harmless.
    Engine& engine = GetEngine();
    if (_isMineSceneObject) {
        engine.Destroy(Object());
    } else {
        engine.Destroy(*this);
    }
}

void LateCall::Cancel() {
    _cancelled = true;
    StopAllRoutines();
    CompleteAndDestroy(nullptr);
}

}  // namespace slicefall
