#pragma once

namespace slicefall {

// What the event system calls on a behaviour when a press and a release over its object (or
// over a child that has no receiver of its own) complete a click.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick() = 0;
};

}  // namespace slicefall
