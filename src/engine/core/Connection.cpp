/*
 * Hands a subscription from one connection to another, and ends it through a weak link to an event
 * that may be gone.
 */
#include "engine/core/Connection.h"

#include <utility>

namespace slicefall {

Connection::Connection(Connection&& other) noexcept
    : _source(std::move(other._source)), _token(std::exchange(other._token, 0)) {
    other._source.reset();
}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // The current handler goes first; overwriting its token would leave it subscribed with no
        // connection to remove it.
        Disconnect();
        _source = std::move(other._source);
        other._source.reset();
        _token = std::exchange(other._token, 0);
    }
    return *this;
}

void Connection::Disconnect() {
    // The lock keeps the handler list alive through Remove; a repeated call finds nothing to lock.
    if (const std::shared_ptr<Source> source = _source.lock()) {
        source->Remove(_token);
    }
    _source.reset();
    _token = 0;
}

bool Connection::Connected() const {
    const std::shared_ptr<Source> source = _source.lock();
    return source != nullptr && source->Holds(_token);
}

}  // namespace slicefall
