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
