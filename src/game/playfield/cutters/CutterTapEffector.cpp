#include "game/playfield/cutters/CutterTapEffector.h"

#include "engine/scene/SceneObject.h"
#include "game/util/SimpleCoroutine.h"

namespace slicefall {

namespace {
// Each half reads the scale it starts from, so the shrink is built once the grow has ended.
Routine Pulse(Ref<CutterTapEffector> self) {
    co_await self->ScaleAnim(1.07f, 2.0f);
    co_await self->ScaleAnim(1.0f, 2.0f);
}
}  // namespace

void CutterTapEffector::Tap() {
    StopAllRoutines();
    StartRoutine(TapEffect());
}

Routine CutterTapEffector::TapEffect() {
    return Pulse(this);
}

Routine CutterTapEffector::ScaleAnim(float targetScale, float speed) {
    Ref<SceneObject> object = &Object();
    const float start = GetTransform().LocalScale().x;
    return SimpleCoroutine::MoveTowardsEnumerator(
        start, targetScale,
        [object](float v) {
            if (object) {
                object->GetTransform().SetLocalScale({v, v, v});
            }
        },
        nullptr, speed);
}

}  // namespace slicefall
