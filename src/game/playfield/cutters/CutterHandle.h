#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class Collider;
class Cutter;
class Fruit;
class SpriteRenderer;

// The blade: its trigger cuts every fruit it touches while it is switched on.
class CutterHandle : public Behaviour {
  public:
    // Raised after the fruit was cut; the fruit is still readable until the frame ends.
    Event<Fruit&>& CutFruit() { return _cutFruit; }

    void SetRenderers(std::vector<SpriteRenderer*> renderers);
    void SetCollider(Collider* collider);

    int SortingOrder() const;
    void SetSortingOrder(int order);
    // Whether the cutting trigger is on.
    bool Active() const;
    void SetActive(bool active);
    Cutter* GetCutter() const { return _cutter.Get(); }
    void SetCutter(Cutter* cutter) { _cutter = cutter; }

  protected:
    void OnTriggerEntered(Collider& other) override;

  private:
    Event<Fruit&> _cutFruit;
    std::vector<Ref<SpriteRenderer>> _rendersInSortingOrder;
    Ref<Collider> _collider;
    Ref<Cutter> _cutter;
};

}  // namespace slicefall
