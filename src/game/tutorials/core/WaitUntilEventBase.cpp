/*
 * Looks up a named event for a wait object and ends the wait at its first raise. The completion
 * flag is shared, so a routine from AsEnumerator polls it without touching the wait object.
 */
#include "game/tutorials/core/WaitUntilEventBase.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace slicefall {

namespace {
// Taken by value, so the coroutine frame owns a share of the flag.
Routine WaitForFlag(std::shared_ptr<bool> completed) {
    // A named condition: g++ 12 destroys a lambda temporary in a co_await expression twice.
    const std::function<bool()> done = [completed] { return *completed; };
    co_await Wait::Until(done);
}
}  // namespace

WaitUntilEventBase::WaitUntilEventBase(const NamedEvents& target, std::string_view eventName) {
    std::shared_ptr<NamedEvents::Binding> found = target.FindNamedEvent(eventName);
    if (!found) {
        throw std::invalid_argument("no event named '" + std::string(eventName) + "'");
    }
    eventInfo = found;
}

void WaitUntilEventBase::CompleteAndRemoveEventHandler() {
    eventDelegate.Disconnect();
    *_isCompleted = true;
}

Routine WaitUntilEventBase::AsEnumerator() const {
    return WaitForFlag(_isCompleted);
}

}  // namespace slicefall
