#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "game/tutorials/core/WaitUntilEventBase.h"

namespace slicefall {

// Waits for the first raise of a named event whose arguments are exactly T...; once it fired,
// Result holds them. An optional callback sees them first, before the wait counts as complete.
// A reference argument is kept as that reference: it is only good while the raised object
// lives.
template <class... T>
class WaitUntilEvent : public WaitUntilEventBase {
  public:
    using CallbackAction = std::function<void(T...)>;

    // Throws std::invalid_argument for an unknown name or an event with other arguments.
    WaitUntilEvent(const NamedEvents& target, std::string_view eventName,
                   CallbackAction callback = nullptr)
        : WaitUntilEventBase(target, eventName), _callback(std::move(callback)) {
        SubscribeHandler<T...>([this](T... result) { Callback(result...); });
    }

    const std::optional<std::tuple<T...>>& Result() const { return _result; }

    void Callback(T... result) {
        if (_callback) {
            _callback(result...);
        }
        _result.emplace(result...);
        CompleteAndRemoveEventHandler();
    }

  private:
    const CallbackAction _callback;
    std::optional<std::tuple<T...>> _result;
};

// An event without arguments: nothing to keep, nothing to call.
template <>
class WaitUntilEvent<> : public WaitUntilEventBase {
  public:
    WaitUntilEvent(const NamedEvents& target, std::string_view eventName)
        : WaitUntilEventBase(target, eventName) {
        SubscribeHandler<>([this] { Callback(); });
    }

    void Callback() { CompleteAndRemoveEventHandler(); }
};

WaitUntilEvent(const NamedEvents&, std::string_view)->WaitUntilEvent<>;

}  // namespace slicefall
