#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/WaitObject.h"

namespace slicefall {

class Fruit;

// One spawn request: it collects the fruit launched for it, announces each launch and its own
// completion. A routine waiting on it resumes on the first frame after it completes.
class SpanTask : public WaitObject {
  public:
    Event<SpanTask&, Fruit&>& Spawnned() { return _spawnned; }
    Event<SpanTask&>& Completed() { return _completed; }

    bool KeepWaiting() override { return !IsCompleted(); }
    // Launched fruit, counted even once they are gone from the scene.
    std::size_t Count() const { return _fruits.size(); }
    // In launch order; a cut or lost fruit reads as empty.
    const std::vector<Ref<Fruit>>& Fruits() const { return _fruits; }

    bool IsCompleted() const { return _isCompleted; }
    // Writing true raises Completed, every time.
    void SetIsCompleted(bool completed);

    void OnSpawn(Fruit& fruit);
    // Completes once; later calls do nothing.
    void Complete();

  private:
    Event<SpanTask&, Fruit&> _spawnned;
    bool _isCompleted = false;
    Event<SpanTask&> _completed;
    std::vector<Ref<Fruit>> _fruits;
};

}  // namespace slicefall
