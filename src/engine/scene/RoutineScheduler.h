#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace slicefall {

class Log;
class Time;

// Runs the frame routines of one engine, in the order they were started.
class RoutineScheduler {
  public:
    RoutineScheduler(Time& time, Log& log) : _time(time), _log(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now, inside this call. The host must be active and enabled.
    RoutineHandle Start(Behaviour& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Behaviour& host);

    // The frame's passes: waits that are due, then (after drawing) end-of-frame waits.
    void ResumeDue();
    void ResumeEndOfFrame();

    std::size_t RunningCount() const { return _routines.size() - _finishedCount; }
    const Time& GetTime() const { return _time; }

  private:
    enum class Pass { Due, EndOfFrame };
    void RunPass(Pass pass);
    bool IsDue(RoutineState& state, Pass pass);
    void Resume(RoutineState& state);
    void End(RoutineState& state);
    void Kill(RoutineState& state);
    void ReportError(RoutineState& state, std::exception_ptr error);
    void Compact();

    Time& _time;
    Log& _log;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::size_t _finishedCount = 0;
    int _passDepth = 0;
};

}  // namespace slicefall
