#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector2.h"

namespace slicefall {

// The primary pointer (mouse or first finger), as the frame sees it: whether it went down or
// up during this frame, whether it is held, and where it is in screen pixels from the
// bottom-left corner.
class Input {
  public:
    // A source of pointer events: the window's events or a script. Polled once a frame with
    // the unscaled time since the engine started.
    class Source {
      public:
        virtual ~Source() = default;
        virtual void Poll(Input& input, double realTime) = 0;
    };

    bool PointerDown() const { return _down; }
    bool PointerUp() const { return _up; }
    bool PointerHeld() const { return _held; }
    Vector2 PointerPosition() const { return _position; }
    // The finger id of the first touch; the mouse counts as finger 0.
    int FirstTouchFingerId() const { return _fingerId; }

    // What sources report. A press and a release in the same frame both show in that frame.
    void Press(Vector2 position, int fingerId = 0);
    void Release(Vector2 position);
    void Move(Vector2 position) { _position = position; }

    void AddSource(std::unique_ptr<Source> source) { _sources.push_back(std::move(source)); }
    // Stage 1 of the frame: forget last frame's edges, then poll every source.
    void BeginFrame(double realTime);

  private:
    std::vector<std::unique_ptr<Source>> _sources;
    bool _down = false;
    bool _up = false;
    bool _held = false;
    Vector2 _position;
    int _fingerId = 0;
};

}  // namespace slicefall
