#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace slicefall {

// A multicast callback. Handlers added during a raise are first called by the next raise;
// handlers removed during a raise are skipped from then on.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler) {
        const Token token = ++_lastToken;
        _entries.push_back(std::make_unique<Entry>(Entry{token, std::move(handler), false}));
        return token;
    }

    void Unsubscribe(Token token) {
        for (auto& entry : _entries) {
            if (entry->token == token && !entry->removed) {
                entry->removed = true;
                ++_removedCount;
                break;
            }
        }
        Compact();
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

    bool HasSubscribers() const { return SubscriberCount() > 0; }
    std::size_t SubscriberCount() const { return _entries.size() - _removedCount; }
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

}  // namespace slicefall
