/*
 * Steps coroutines hosted by behaviours, keeping them in start order. Start runs the first step at
 * once; File then puts a waiting state on the list for its kind of wait. Each pass takes a list
 * over, visits its states by sequence, resumes those that are due and files the rest again. End
 * destroys a routine's frames but only marks its state finished. Compact frees such states once no
 * pass is running, because the lists hold raw pointers to them.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace slicefall {

namespace {
// Float frame times must not push a wait one frame late.
constexpr double kTimeTolerance = 1e-6;

// Rethrowing is the way to reach the type behind an exception_ptr. The pointer must not be null.
std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

// Killing a routine takes it off its host's list, so the hosts of unfinished routines must still
// exist here.
RoutineScheduler::~RoutineScheduler() {
    for (auto& state : _routines) {
        if (!state->finished) {
            Kill(*state);
        }
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
    // Both early exits come before Release, so the Routine still owns its coroutine frame when
    // Start throws or returns an empty handle.
    if (!host.IsActiveAndEnabled()) {
        throw std::logic_error("cannot start a routine on inactive '" + host.Object().Name() + "'");
    }
    if (!routine.Valid()) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->host = &host;
    state->sequence = _nextSequence++;
    // From here the state owns the frame, and End destroys it. The root stays at the bottom of the
    // stack.
    Routine::Handle root = routine.Release();
    root.promise().state = state.get();
    state->stack.push_back(root);
    _routines.push_back(state);
    host._routines.push_back(state.get());
    RoutineHandle handle{state};
    // The first step may run to the end, in which case the handle returned refers to a routine
    // already finished.
    Resume(*state);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto state = handle.Lock(); state && !state->finished) {
        Kill(*state);
    }
}

void RoutineScheduler::StopAll(Behaviour& host) {
    // Killing removes the state from the host's list, so take a copy first.
    const std::vector<RoutineState*> routines = host._routines;
    // The copied pointers stay good through the loop because Kill never frees a state; that is
    // left to Compact.
    for (RoutineState* state : routines) {
        Kill(*state);
    }
}

void RoutineScheduler::File(RoutineState& state) {
    switch (state.wait) {
        case WaitKind::NextFrame:
        case WaitKind::Condition:
        case WaitKind::Object:
            // Compares with the last number filed, unless the list is empty and that number is
            // left over from an earlier one. Filing 3, 7, 5 clears the flag at 5, and it stays
            // cleared until a pass takes the list.
            _everyFrameInOrder =
                _everyFrameInOrder && (_everyFrame.empty() || _everyFrameLast < state.sequence);
            _everyFrameLast = state.sequence;
            _everyFrame.push_back(&state);
            break;
        case WaitKind::Seconds:
            _timed.push_back({state.resumeAt, &state});
            // Keeps the lower bound that lets a pass skip the whole timed list while nothing in it
            // can be due.
            _earliestTimed = std::min(_earliestTimed, state.resumeAt);
            break;
        case WaitKind::EndOfFrame:
            _endOfFrameInOrder =
                _endOfFrameInOrder && (_endOfFrame.empty() || _endOfFrameLast < state.sequence);
            _endOfFrameLast = state.sequence;
            _endOfFrame.push_back(&state);
            break;
        case WaitKind::None:
            break;
    }
}

namespace {
void SortByStart(std::vector<RoutineState*>& states) {
    const auto earlier = [](const RoutineState* a, const RoutineState* b) {
        return a->sequence < b->sequence;
    };
    if (!std::is_sorted(states.begin(), states.end(), earlier)) {
        std::sort(states.begin(), states.end(), earlier);
    }
}
}  // namespace

void RoutineScheduler::ResumeDue() {
    RunDuePass();
}

void RoutineScheduler::ResumeEndOfFrame() {
    RunEndOfFramePass();
}

void RoutineScheduler::RunDuePass() {
    // Holds off Compact, so the states in the local lists stay allocated even if they finish
    // during the pass.
    ++_passDepth;
    // The pass walks its own lists: what begins waiting meanwhile waits at least until the next.
    std::vector<RoutineState*> visiting = std::move(_visiting);
    visiting.clear();
    visiting.swap(_everyFrame);
    // The member list is empty again after the swap, so its flag starts over as true.
    if (!std::exchange(_everyFrameInOrder, true)) {
        SortByStart(visiting);
    }
    std::vector<RoutineState*> dueTimed = std::move(_dueTimed);
    dueTimed.clear();
    const double now = _time.GameTime() + kTimeTolerance;
    if (now >= _earliestTimed) {
        // Rebuilt from the waits that are kept: with resume times 1.0, 4.0 and 2.5 at time 1.5,
        // the first is due and the new earliest is 2.5.
        _earliestTimed = std::numeric_limits<double>::infinity();
        std::size_t kept = 0;
        for (const Timed& timed : _timed) {
            if (timed.state->finished) {
                continue;
            }
            if (now >= timed.resumeAt) {
                dueTimed.push_back(timed.state);
            } else {
                _timed[kept++] = timed;
                _earliestTimed = std::min(_earliestTimed, timed.resumeAt);
            }
        }
        _timed.resize(kept);
        SortByStart(dueTimed);
    }
    // Both in start order, merged so that every routine is visited in start order.
    std::size_t a = 0;
    std::size_t b = 0;
    // Sequences 1 and 4 in one list and 2 in the other are visited as 1, 2, 4. The size checks
    // come first so that neither list is read past its end.
    while (a < visiting.size() || b < dueTimed.size()) {
        const bool takeA = b == dueTimed.size() ||
                           (a < visiting.size() && visiting[a]->sequence < dueTimed[b]->sequence);
        RoutineState& state = takeA ? *visiting[a++] : *dueTimed[b++];
        Visit(state, Pass::Due);
    }
    _visiting = std::move(visiting);
    _dueTimed = std::move(dueTimed);
    --_passDepth;
    // Must follow the decrement, since Compact does nothing while a pass is counted.
    Compact();
}

void RoutineScheduler::RunEndOfFramePass() {
    ++_passDepth;
    std::vector<RoutineState*> visiting = std::move(_visiting);
    visiting.clear();
    visiting.swap(_endOfFrame);
    if (!std::exchange(_endOfFrameInOrder, true)) {
        SortByStart(visiting);
    }
    for (RoutineState* state : visiting) {
        Visit(*state, Pass::EndOfFrame);
    }
    _visiting = std::move(visiting);
    --_passDepth;
    Compact();
}

// A state may have finished since the pass collected it, through an earlier routine's step. IsDue
// can also kill it when its condition throws, hence the second check before filing.
void RoutineScheduler::Visit(RoutineState& state, Pass pass) {
    if (state.finished) {
        return;
    }
    if (IsDue(state, pass)) {
        Resume(state);
    } else if (!state.finished) {
        File(state);
    }
}

bool RoutineScheduler::IsDue(RoutineState& state, Pass pass) {
    // A routine inside its own step cannot be resumed again, and one whose host is being destroyed
    // gets no more steps.
    if (state.running > 0 || state.host->_destroyRequested) {
        return false;
    }
    // There is no frame check here, so an end-of-frame wait begun earlier in a frame can resume in
    // that same frame.
    if (pass == Pass::EndOfFrame) {
        return state.wait == WaitKind::EndOfFrame;
    }
    // With waitFrame 10 the routine is not due in frame 10, even for a wait of zero seconds, and
    // is first considered in frame 11.
    if (state.wait == WaitKind::None || state.wait == WaitKind::EndOfFrame ||
        state.waitFrame >= _time.FrameCount()) {
        return false;
    }
    switch (state.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return _time.GameTime() + kTimeTolerance >= state.resumeAt;
        case WaitKind::Condition:
        case WaitKind::Object:
            // An exception from a condition or wait object ends that routine alone; the pass goes
            // on with the others. A missing condition or object counts as satisfied.
            try {
                if (state.wait == WaitKind::Condition) {
                    return !state.condition || state.condition();
                }
                return !state.object || !state.object->KeepWaiting();
            } catch (...) {
                ReportError(state, std::current_exception());
                Kill(state);
                return false;
            }
        default:
            return false;
    }
}

void RoutineScheduler::Resume(RoutineState& state) {
    // The old wait is cleared before the step, because clearing it afterwards would wipe out a
    // wait the step has just begun.
    state.wait = WaitKind::None;
    state.condition = nullptr;
    state.object.reset();
    ++state.running;
    // The innermost frame is the one to continue; the frames below it are waiting for it.
    state.stack.back().resume();
    --state.running;
    // A stop requested during the step was only noted by Kill, and is carried out now that the
    // frame is suspended.
    if (state.stopped) {
        Kill(state);
        return;
    }
    Routine::Handle root = state.stack.front();
    if (root.done()) {
        // The error is read before End destroys the promise that holds it.
        if (std::exception_ptr error = root.promise().error) {
            ReportError(state, error);
        }
        End(state);
    }
}

void RoutineScheduler::ReportError(RoutineState& state, std::exception_ptr error) {
    _log.Error("Exception in a routine of '" + state.host->Object().Name() +
               "': " + Describe(error));
}

// Ends the routine at once, or leaves a mark for Resume when it is in the middle of a step:
// destroying a running coroutine is undefined behaviour.
void RoutineScheduler::Kill(RoutineState& state) {
    state.stopped = true;
    if (state.running > 0) {
        // The routine is inside its own step; its frames go once resume() returns.
        return;
    }
    End(state);
}

void RoutineScheduler::End(RoutineState& state) {
    if (state.finished) {
        return;
    }
    // Marked before the frames go, so a destructor in them that stops this routine again finds it
    // finished and does nothing.
    state.finished = true;
    ++_finishedCount;
    std::erase(state.host->_routines, &state);
    // Innermost first: an outer frame's awaiter no longer owns the inner one.
    for (auto it = state.stack.rbegin(); it != state.stack.rend(); ++it) {
        it->destroy();
    }
    state.stack.clear();
    state.condition = nullptr;
    state.object.reset();
}

void RoutineScheduler::Compact() {
    if (_passDepth > 0 || _finishedCount == 0) {
        return;
    }
    // The waiting lists let go first: the owners below free the states.
    const auto finished = [](const RoutineState* state) { return state->finished; };
    std::erase_if(_everyFrame, finished);
    std::erase_if(_endOfFrame, finished);
    // The earliest time may still belong to a wait removed here. That costs at most one needless
    // scan, which works it out afresh.
    std::erase_if(_timed, [](const Timed& timed) { return timed.state->finished; });
    std::erase_if(_routines, [](const auto& state) { return state->finished; });
    // Reset together with the erase, as RunningCount subtracts this from the size of the owning
    // list.
    _finishedCount = 0;
}

}  // namespace slicefall
