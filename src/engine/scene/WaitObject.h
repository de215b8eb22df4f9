#pragma once

namespace slicefall {

// Something a routine can wait on: asked once a frame, from the frame after it was awaited,
// whether the routine must keep waiting.
class WaitObject {
  public:
    virtual ~WaitObject() = default;
    virtual bool KeepWaiting() = 0;
};

}  // namespace slicefall
