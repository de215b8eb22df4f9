#pragma once

#include <functional>
#include <string>
#include <vector>

namespace slicefall {

class Behaviour;
class Log;
class Time;

// Delayed calls by name, in game time. Scheduling a name twice schedules two calls; callers
// that want one cancel by name first.
class ScheduledCalls {
  public:
    ScheduledCalls(Time& time, Log& log) : _time(time), _log(log) {}

    void Schedule(Behaviour& host, std::string name, float delay, std::function<void()> call);
    void Cancel(const Behaviour& host, const std::string& name);
    void CancelAll(const Behaviour& host);
    bool IsScheduled(const Behaviour& host, const std::string& name) const;

    // Runs the calls that are due, each at most once; calls scheduled meanwhile wait.
    void RunDue();

  private:
    struct Call {
        Behaviour* host;
        std::string name;
        double dueTime;
        std::function<void()> call;
        bool done;
    };
    void Compact();

    Time& _time;
    Log& _log;
    std::vector<Call> _calls;
    bool _running = false;
};

}  // namespace slicefall
