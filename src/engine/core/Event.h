#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Connection.h"

namespace slicefall {

// A multicast callback. Handlers added during a raise are first called by the next raise;
// handlers removed during a raise are skipped from then on.
//
// A listener that can go before the event listens through Connect and keeps the connection;
// Subscribe and Unsubscribe are for listeners that end the subscription themselves.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = Connection::Token;

    Event() = default;
    // Connections watch this event's own handler list; a copy would not be theirs.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Token Subscribe(Handler handler) { return _handlers->Add(std::move(handler)); }
    void Unsubscribe(Token token) { _handlers->Remove(token); }

    [[nodiscard]] Connection Connect(Handler handler) {
        const Token token = _handlers->Add(std::move(handler));
        return Connection(_handlers, token);
    }

    void Raise(Args... args) { _handlers->Raise(args...); }

    bool HasSubscribers() const { return SubscriberCount() > 0; }
    std::size_t SubscriberCount() const { return _handlers->Count(); }
    void Clear() { _handlers->Clear(); }

  private:
    // Shared with the connections, which see it expire with the event.
    class Handlers final : public Connection::Source {
      public:
        Token Add(Handler handler) {
            const Token token = ++_lastToken;
            _entries.push_back(std::make_unique<Entry>(Entry{token, std::move(handler), false}));
            return token;
        }

        void Remove(Token token) override {
            for (auto& entry : _entries) {
                if (entry->token == token && !entry->removed) {
                    entry->removed = true;
                    ++_removedCount;
                    break;
                }
            }
            Compact();
        }

        bool Holds(Token token) const override {
            for (const auto& entry : _entries) {
                if (entry->token == token) {
                    return !entry->removed;
                }
            }
            return false;
        }

        void Raise(Args... args) {
            ++_raising;
            const std::size_t count = _entries.size();
            for (std::size_t i = 0; i < count; ++i) {
                Entry* entry = _entries[i].get();
                if (!entry->removed && entry->handler) {
                    entry->handler(args...);
                }
            }
            --_raising;
            Compact();
        }

        std::size_t Count() const { return _entries.size() - _removedCount; }

        void Clear() {
            for (auto& entry : _entries) {
                if (!entry->removed) {
                    entry->removed = true;
                    ++_removedCount;
                }
            }
            Compact();
        }

      private:
        struct Entry {
            Token token;
            Handler handler;
            bool removed;
        };

        // Entries are freed only outside a raise: a handler may be removing itself.
        void Compact() {
            if (_raising > 0 || _removedCount == 0) {
                return;
            }
            std::erase_if(_entries, [](const auto& entry) { return entry->removed; });
            _removedCount = 0;
        }

        std::vector<std::unique_ptr<Entry>> _entries;
        Token _lastToken = 0;
        std::size_t _removedCount = 0;
        int _raising = 0;
    };

    std::shared_ptr<Handlers> _handlers = std::make_shared<Handlers>();
};

}  // namespace slicefall
