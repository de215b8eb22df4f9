#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace slicefall {

class Log;
class Time;

// Runs the frame routines of one engine, in the order they were started. Waiting routines are
// filed by what they wait for, so a pass visits only those that may be due: timed waits not
// before the earliest one is due, end-of-frame waits only after drawing.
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
    // A routine began its wait.
    void File(RoutineState& state);

  private:
    enum class Pass { Due, EndOfFrame };
    struct Timed {
        double resumeAt;
        RoutineState* state;
    };
    void RunDuePass();
    void RunEndOfFramePass();
    // Resumes `state` if due, else files it again.
    void Visit(RoutineState& state, Pass pass);
    bool IsDue(RoutineState& state, Pass pass);
    void Resume(RoutineState& state);
    void End(RoutineState& state);
    void Kill(RoutineState& state);
    void ReportError(RoutineState& state, std::exception_ptr error);
    void Compact();

    Time& _time;
    Log& _log;
    std::vector<std::shared_ptr<RoutineState>> _routines;  // the owners, in start order
    // Waiting routines by kind; finished ones are skipped and go at the next compaction.
    std::vector<RoutineState*> _everyFrame;  // next frame, condition, wait object
    std::vector<Timed> _timed;
    double _earliestTimed = std::numeric_limits<double>::infinity();
    std::vector<RoutineState*> _endOfFrame;
    // Whether each list is still in start order as filed (it mostly is), so a pass need not
    // read every routine's number to know; and the number filed last.
    bool _everyFrameInOrder = true;
    bool _endOfFrameInOrder = true;
    std::uint64_t _everyFrameLast = 0;
    std::uint64_t _endOfFrameLast = 0;
    std::vector<RoutineState*> _visiting;  // the pass's own list, kept for its memory
    std::vector<RoutineState*> _dueTimed;
    std::uint64_t _nextSequence = 0;
    std::size_t _finishedCount = 0;
    int _passDepth = 0;
};

}  // namespace slicefall
