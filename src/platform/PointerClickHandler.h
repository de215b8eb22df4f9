#pragma once

#include "platform/Behaviour.h"
#include "platform/Event.h"
#include "platform/IPointerClickHandler.h"

namespace slicefall {

// Turns clicks on any UI element into an event. The element needs something that catches the
// pointer (a raycast-target graphic on it or on a child); a subclass may override
// OnPointerClick and call this one to keep the event.
class PointerClickHandler : public Behaviour, public IPointerClickHandler {
  public:
    Event<>& Clicked() { return _clicked; }
    void OnPointerClick() override { _clicked.Raise(); }

  private:
    Event<> _clicked;
};

}  // namespace slicefall
