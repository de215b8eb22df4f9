#include "tutorials/core/Tutorial.h"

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
    co_await Wait::Until([completed] { return *completed; });
}

}  // namespace slicefall
