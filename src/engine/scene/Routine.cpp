/*
 * Passes control straight between nested coroutines and records, in the one RoutineState they
 * share, what the innermost waits for. Awaiting a routine pushes it on the stack and runs it; its
 * end resumes the parent, which pops and destroys it. Other waits fill in the state, then file it
 * with the scheduler.
 */
#include "engine/scene/Routine.h"

#include "engine/core/Time.h"
#include "engine/scene/RoutineScheduler.h"

namespace slicefall {

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineState* state = parent.promise().state;
    child.promise().state = state;
    child.promise().continuation = parent;
    state->stack.push_back(child);
    state->wait = WaitKind::None;
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    if (!child) {
        return;
    }
    // The inner routine has ended and is the innermost frame of the stack.
    RoutineState* state = child.promise().state;
    state->stack.pop_back();
    // Taken out first, since destroy() frees the promise holding it.
    std::exception_ptr error = child.promise().error;
    child.destroy();
    child = {};
    if (error) {
        std::rethrow_exception(error);
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    Handle finished) noexcept {
    if (std::coroutine_handle<> parent = finished.promise().continuation) {
        return parent;
    }
    // The outermost routine has no parent, so control returns to whoever resumed the stack.
    return std::noop_coroutine();
}

void RoutineState::BeginWait(WaitKind kind) {
    wait = kind;
    waitFrame = scheduler->GetTime().FrameCount();
    scheduler->File(*this);
}

void Wait::Awaiter::await_suspend(Routine::Handle routine) {
    RoutineState* state = routine.promise().state;
    if (kind == WaitKind::Seconds) {
        state->resumeAt = state->scheduler->GetTime().GameTime() + seconds;
    }
    // Most waits carry neither; moving empty ones each frame is most of a plain wait's cost.
    if (condition || state->condition) {
        // An empty condition is moved too when an old one remains, which clears it.
        state->condition = std::move(condition);
    }
    if (object || state->object) {
        state->object = std::move(object);
    }
    state->BeginWait(kind);
}

bool Wait::TimeAwaiter::await_suspend(Routine::Handle routine) noexcept {
    time = &routine.promise().state->scheduler->GetTime();
    // False resumes the routine at once; suspending only served to reach its promise.
    return false;
}

bool RoutineHandle::IsRunning() const {
    const auto state = _state.lock();
    return state && !state->stopped && !state->finished;
}

}  // namespace slicefall
