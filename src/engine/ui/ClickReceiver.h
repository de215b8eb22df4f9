#pragma once

namespace slicefall {

// What the event system calls on a behaviour when a press and a release over its object (or
// over a child that has no receiver of its own) complete a click.
class ClickReceiver {
  public:
    virtual ~ClickReceiver() = default;
    virtual void ReceiveClick() = 0;
};

}  // namespace slicefall
