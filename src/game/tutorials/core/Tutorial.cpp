#include "game/tutorials/core/Tutorial.h"

#include <functional>
#include <memory>

namespace slicefall {

void Tutorial::Complete() {
    if (_completed.HasSubscribers()) {
        _completed.Raise(*this);
    }
}

Routine Tutorial::AsExecuteEnumerator() {
    // Shared with the subscriber, which stays subscribed after the routine has ended.
    auto completed = std::make_shared<bool>(false);
    _completed.Subscribe([completed](Tutorial&) { *completed = true; });
    Execute();
    // A named condition: g++ 12 destroys a lambda temporary in a co_await expression twice.
    const std::function<bool()> done = [completed] { return *completed; };
    co_await Wait::Until(done);
}

}  // namespace slicefall
