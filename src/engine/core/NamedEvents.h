#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"

namespace slicefall {

// Events of an object that other code can reach by name: code told in data or at run time
// which event to wait for looks it up here. An object derives from this and registers its
// events in its constructor; each entry subscribes and unsubscribes handlers of that event's
// exact signature.
class NamedEvents {
  public:
    using Token = std::uint64_t;

    // One registered event, without its argument types.
    class Binding {
      public:
        Binding(std::string name, std::size_t arity) : _name(std::move(name)), _arity(arity) {}
        virtual ~Binding() = default;
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

        const std::string& Name() const { return _name; }
        std::size_t Arity() const { return _arity; }
        virtual void Unsubscribe(Token token) = 0;

      private:
        std::string _name;
        std::size_t _arity;
    };

    // The same event with its argument types, for subscribing.
    template <class... Args>
    class TypedBinding final : public Binding {
      public:
        TypedBinding(std::string name, Event<Args...>& event)
            : Binding(std::move(name), sizeof...(Args)), _event(event) {}

        Token Subscribe(typename Event<Args...>::Handler handler) {
            return _event.Subscribe(std::move(handler));
        }
        void Unsubscribe(Token token) override { _event.Unsubscribe(token); }
        [[nodiscard]] Connection Connect(typename Event<Args...>::Handler handler) {
            return _event.Connect(std::move(handler));
        }

      private:
        Event<Args...>& _event;
    };

    NamedEvents() = default;
    virtual ~NamedEvents() = default;
    // The entries refer to the owner's own events, so they must not travel to another object.
    NamedEvents(const NamedEvents&) = delete;
    NamedEvents& operator=(const NamedEvents&) = delete;

    // Null when no event has that name (names are exact and case-sensitive). Hold the answer
    // weakly: it is gone once its owner is.
    std::shared_ptr<Binding> FindNamedEvent(std::string_view name) const {
        for (const auto& binding : _namedEvents) {
            if (binding->Name() == name) {
                return binding;
            }
        }
        return nullptr;
    }

    // The event of that name with exactly these argument types; std::invalid_argument for an
    // unknown name, another number of arguments or other argument types.
    template <class... Args>
    std::shared_ptr<TypedBinding<Args...>> RequireNamedEvent(std::string_view name) const {
        std::shared_ptr<Binding> found = FindNamedEvent(name);
        if (!found) {
            throw std::invalid_argument("no event named '" + std::string(name) + "'");
        }
        return Typed<Args...>(found);
    }

    // A found event seen with these argument types; std::invalid_argument when it has others.
    template <class... Args>
    static std::shared_ptr<TypedBinding<Args...>> Typed(const std::shared_ptr<Binding>& found) {
        if (found->Arity() != sizeof...(Args)) {
            throw std::invalid_argument("event '" + found->Name() + "' has " +
                                        std::to_string(found->Arity()) + " argument(s), not " +
                                        std::to_string(sizeof...(Args)));
        }
        auto typed = std::dynamic_pointer_cast<TypedBinding<Args...>>(found);
        if (!typed) {
            throw std::invalid_argument("event '" + found->Name() + "' has other argument types");
        }
        return typed;
    }

  protected:
    // A second registration under the same name is a wiring mistake.
    template <class... Args>
    void AddNamedEvent(std::string name, Event<Args...>& event) {
        if (FindNamedEvent(name)) {
            throw std::logic_error("event '" + name + "' is registered twice");
        }
        _namedEvents.push_back(std::make_shared<TypedBinding<Args...>>(std::move(name), event));
    }

  private:
    std::vector<std::shared_ptr<Binding>> _namedEvents;
};

}  // namespace slicefall
