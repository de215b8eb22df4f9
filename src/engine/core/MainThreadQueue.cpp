/*
 * Collects tasks under a mutex and runs them in batches on the thread that calls Drain, logging
 * what they throw.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace slicefall {

void MainThreadQueue::Post(std::function<void()> task) {
    if (!task) {
        return;
    }
    const std::lock_guard lock(_mutex);
    _pending.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(_mutex);
        // Taking the list and releasing the lock before running lets a task call Post without
        // deadlocking on the non-recursive mutex.
        due.swap(_pending);
    }
    for (auto& task : due) {
        // One bad report must not drop the ones behind it.
        try {
            task();
        } catch (const std::exception& e) {
            _log.Error(std::string("Exception in a main-thread task: ") + e.what());
        } catch (...) {
            _log.Error("Exception in a main-thread task");
        }
    }
}

std::size_t MainThreadQueue::PendingCount() const {
    // Tasks already taken by a running Drain are not counted.
    const std::lock_guard lock(_mutex);
    return _pending.size();
}

}  // namespace slicefall
