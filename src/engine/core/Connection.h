#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace slicefall {

// One handler's place in an event, held by whoever listens: the handler is removed when the
// connection is destroyed, so a listener that keeps its connection as a member is never called
// after it is gone. Safe when the event went first, and during a raise of the event (the
// handler is skipped from then on). Move-only.
class Connection {
  public:
    using Token = std::uint64_t;

    // The part of an event a connection reaches, without the event's argument types.
    class Source {
      public:
        virtual ~Source() = default;
        virtual void Remove(Token token) = 0;
        virtual bool Holds(Token token) const = 0;
    };

    Connection() = default;
    Connection(std::weak_ptr<Source> source, Token token)
        : _source(std::move(source)), _token(token) {}
    ~Connection() { Disconnect(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;

    void Disconnect();
    // False once disconnected, once the event is gone and once the event dropped the handler.
    bool Connected() const;

  private:
    std::weak_ptr<Source> _source;
    Token _token = 0;
};

}  // namespace slicefall
