#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace slicefall {

class Log;

// Work handed to the game's thread. Any thread may post; the engine drains it once per frame,
// so game state is only ever changed on the thread that runs the frames.
class MainThreadQueue {
  public:
    explicit MainThreadQueue(Log& log) : _log(log) {}

    void Post(std::function<void()> task);
    // Runs, in posting order, what was posted before the call; tasks posted while draining wait
    // for the next drain so one frame cannot be held up by a task that keeps re-posting.
    void Drain();
    std::size_t PendingCount() const;

  private:
    Log& _log;
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

}  // namespace slicefall
