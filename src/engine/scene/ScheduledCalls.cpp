/*
 * Holds delayed calls in one list and runs the due ones in the order they were scheduled, not by
 * due time. Entries are marked done first and erased by Compact, which does nothing while RunDue
 * is looping, so indexes stay valid. RunDue reads the raw host pointers, so a host's calls must be
 * cancelled before it is freed.
 */
#include "engine/scene/ScheduledCalls.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"

namespace slicefall {

void ScheduledCalls::Schedule(Behaviour& host, std::string name, float delay,
                              std::function<void()> call) {
    // At game time 10 a delay of 0.5 is due at 10.5; zero or less is due at the next RunDue.
    _calls.push_back({&host, std::move(name), _time.GameTime() + delay, std::move(call), false});
}

void ScheduledCalls::Cancel(const Behaviour& host, const std::string& name) {
    for (Call& call : _calls) {
        if (call.host == &host && call.name == name) {
            call.done = true;
        }
    }
    Compact();
}

void ScheduledCalls::CancelAll(const Behaviour& host) {
    for (Call& call : _calls) {
        if (call.host == &host) {
            call.done = true;
        }
    }
    Compact();
}

bool ScheduledCalls::IsScheduled(const Behaviour& host, const std::string& name) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const Call& call) {
        return !call.done && call.host == &host && call.name == name;
    });
}

void ScheduledCalls::RunDue() {
    _running = true;
    const std::size_t count = _calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Index access: a call may schedule others and grow the vector.
        if (_calls[i].done || _calls[i].host->IsDestroying() ||
            _time.GameTime() + 1e-6 < _calls[i].dueTime) {
            continue;
        }
        // Marked before the call, so IsScheduled is false inside it unless it schedules itself
        // anew.
        _calls[i].done = true;
        // Moved out, since growing the vector would relocate the function while it runs.
        std::function<void()> call = std::move(_calls[i].call);
        const std::string name = _calls[i].name;
        try {
            if (call) {
                call();
            }
        } catch (const std::exception& e) {
            _log.Error("Exception in scheduled call '" + name + "': " + e.what());
        }
    }
    _running = false;
    Compact();
}

void ScheduledCalls::Compact() {
    if (!_running) {
        std::erase_if(_calls, [](const Call& call) { return call.done; });
    }
}

}  // namespace slicefall
