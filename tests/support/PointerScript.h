#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "engine/scene/Engine.h"

namespace slicefall::testing {

// Pointer actions handed to the engine at the start of the next frame, one per frame.
class PointerScript : public Input::Source {
  public:
    static PointerScript& AttachTo(Engine& engine) {
        auto source = std::make_unique<PointerScript>();
        PointerScript& script = *source;
        engine.GetInput().AddSource(std::move(source));
        return script;
    }
    void Then(std::function<void(Input&)> action) { _next.push_back(std::move(action)); }
    // A press at `down` in the next frame and the release at `up` in the one after.
    void PressThenRelease(Vector2 down, Vector2 up) {
        Then([down](Input& input) { input.Press(down); });
        Then([up](Input& input) { input.Release(up); });
    }
    void Tap(Vector2 at) { PressThenRelease(at, at); }
    // A press and its release within the next frame.
    void QuickTap(Vector2 at) {
        Then([at](Input& input) {
            input.Press(at);
            input.Release(at);
        });
    }
    void Poll(Input& input, double) override {
        if (!_next.empty()) {
            if (_next.front()) {
                _next.front()(input);
            }
            _next.pop_front();
        }
    }

  private:
    std::deque<std::function<void(Input&)>> _next;
};

}  // namespace slicefall::testing
