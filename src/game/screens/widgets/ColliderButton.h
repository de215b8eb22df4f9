#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

class RectTransform;

// Turns a tap on a world object's 2D collider into a click, unless the tap landed on the UI
// (or only on the UI rectangles it is told to see through).
class ColliderButton : public Behaviour {
  public:
    Event<>& OnClick() { return _onClick; }
    bool Intractable() const { return _intractable; }
    void SetIntractable(bool intractable) { _intractable = intractable; }
    void AddIgnoreUIRayCast(RectTransform* rect);
    void RemoveIgnoreUIRayCast(RectTransform* rect);

  protected:
    void OnFrame() override;

  private:
    bool PointerOnCollider() const;
    void Click();

    Event<> _onClick;
    bool _intractable = true;
    std::vector<RectTransform*> _ignoreUIRayCast;
    bool _pressed = false;
};

}  // namespace slicefall
