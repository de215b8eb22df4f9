#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace slicefall {

namespace {
// Float frame times must not push a wait one frame late.
constexpr double kTimeTolerance = 1e-6;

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

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : _routines) {
        if (!state->finished) {
            Kill(*state);
        }
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
    if (!host.IsActiveAndEnabled()) {
        throw std::logic_error("cannot start a routine on inactive '" + host.Object().Name() + "'");
    }
    if (!routine.Valid()) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->host = &host;
    Routine::Handle root = routine.Release();
    root.promise().state = state.get();
    state->stack.push_back(root);
    _routines.push_back(state);
    host._routines.push_back(state.get());
    RoutineHandle handle{state};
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
    for (RoutineState* state : routines) {
        Kill(*state);
    }
}

void RoutineScheduler::ResumeDue() {
    RunPass(Pass::Due);
}

void RoutineScheduler::ResumeEndOfFrame() {
    RunPass(Pass::EndOfFrame);
}

void RoutineScheduler::RunPass(Pass pass) {
    ++_passDepth;
    // Routines started during the pass wait at least until the next one.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *_routines[i];
        if (!state.finished && IsDue(state, pass)) {
            Resume(state);
        }
    }
    --_passDepth;
    Compact();
}

bool RoutineScheduler::IsDue(RoutineState& state, Pass pass) {
    if (state.running > 0 || state.host->_destroyRequested) {
        return false;
    }
    if (pass == Pass::EndOfFrame) {
        return state.wait == WaitKind::EndOfFrame;
    }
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
    state.wait = WaitKind::None;
    state.condition = nullptr;
    state.object.reset();
    ++state.running;
    state.stack.back().resume();
    --state.running;
    if (state.stopped) {
        Kill(state);
        return;
    }
    Routine::Handle root = state.stack.front();
    if (root.done()) {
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
    std::erase_if(_routines, [](const auto& state) { return state->finished; });
    _finishedCount = 0;
}

}  // namespace slicefall
