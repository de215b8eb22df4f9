#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/ClickReceiver.h"

namespace slicefall {

// Turns clicks on any UI element into an event. The element needs something that catches the
// pointer (a raycast-target graphic on it or on a child); a subclass may override
// ReceiveClick and call this one to keep the event.
class PointerClickHandler : public Behaviour, public ClickReceiver {
  public:
    Event<>& Clicked() { return _clicked; }
    void ReceiveClick() override { _clicked.Raise(); }

  private:
    Event<> _clicked;
};

}  // namespace slicefall
