#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Connection.h"
#include "engine/core/NamedEvents.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WaitObject.h"

namespace slicefall {

// Waits for the first raise of a named event of some object. It subscribes when it is made and
// unsubscribes at that first raise, so later raises reach nobody. Single-use.
//
// A wait object dropped before its event fired unsubscribes as it goes (its connection
// ends), since its handler would otherwise call into freed memory.
class WaitUntilEventBase : public WaitObject {
  public:
    ~WaitUntilEventBase() override = default;
    // The handler refers to this object, so it stays where it was made.
    WaitUntilEventBase(const WaitUntilEventBase&) = delete;
    WaitUntilEventBase& operator=(const WaitUntilEventBase&) = delete;

    bool IsCompleted() const { return *_isCompleted; }
    bool KeepWaiting() override { return !IsCompleted(); }

    void CompleteAndRemoveEventHandler();
    // For code that wants a routine rather than a wait object. The routine only shares the
    // completion flag, so it may outlive this object.
    Routine AsEnumerator() const;

  protected:
    // Throws std::invalid_argument when `target` has no event of that name; nothing is
    // subscribed then.
    WaitUntilEventBase(const NamedEvents& target, std::string_view eventName);

    // Subscribes `handler` to the event found at construction; std::invalid_argument when the
    // event's arguments are not exactly Args, and nothing is subscribed then.
    template <class... Args>
    void SubscribeHandler(typename Event<Args...>::Handler handler) {
        auto typed = NamedEvents::Typed<Args...>(eventInfo.lock());
        eventDelegate = typed->Connect(std::move(handler));
    }

    // Weak: it expires with the target.
    std::weak_ptr<NamedEvents::Binding> eventInfo;
    Connection eventDelegate;

  private:
    std::shared_ptr<bool> _isCompleted = std::make_shared<bool>(false);
};

}  // namespace slicefall
