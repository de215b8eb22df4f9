#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/tutorials/core/Tutorial.h"

namespace slicefall {

class Engine;

// A tutorial whose body is a callable given the completion callback.
class SimpleTutorial : public Tutorial {
  public:
    using Action = std::function<void()>;
    using Body = std::function<void(Action)>;

    explicit SimpleTutorial(Body action) : _action(std::move(action)) {}

    // Throws std::logic_error (no message) without a body.
    void Execute() override;

    // Runs the tutorials one after another, pausing `timeDifference` seconds after each, on a
    // runner object of its own in engine that goes when they are done.
    static std::shared_ptr<SimpleTutorial> Create(Engine& engine,
                                                  std::vector<std::shared_ptr<Tutorial>> tutorials,
                                                  float timeDifference);

  private:
    const Body _action;
};

}  // namespace slicefall
