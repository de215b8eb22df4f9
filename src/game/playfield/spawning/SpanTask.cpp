/*
 * Records each launched fruit and raises events whose handlers find the task's own state already
 * updated.
 */
#include "game/playfield/spawning/SpanTask.h"

#include "game/playfield/common/PlayfieldStats.h"

#include "game/playfield/fruit/Fruit.h"

namespace slicefall {

void SpanTask::SetIsCompleted(bool completed) {
    // Set before raising, so a handler that calls Complete again does not raise the event twice.
    _isCompleted = completed;
    if (completed) {
        _completed.Raise(*this);
    }
}

void SpanTask::OnSpawn(Fruit& fruit) {
    ++PlayfieldStats::Of(fruit.GetEngine()).launched;
    _fruits.emplace_back(fruit);
    _spawnned.Raise(*this, fruit);
}

void SpanTask::Complete() {
    if (!_isCompleted) {
        SetIsCompleted(true);
    }
}

}  // namespace slicefall
