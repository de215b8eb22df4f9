#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Routine.h"

namespace slicefall {

// One guided sequence of steps. Execute starts it; it reports its end through Completed.
class Tutorial {
  public:
    virtual ~Tutorial() = default;

    Event<Tutorial&>& Completed() { return _completed; }
    virtual void Execute() = 0;
    void Complete();
    // Executes the tutorial and ends, at a later frame's check, once it has completed. Every
    // call adds one more subscriber to Completed.
    Routine AsExecuteEnumerator();

  private:
    Event<Tutorial&> _completed;
};

}  // namespace slicefall
