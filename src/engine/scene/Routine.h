#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/WaitObject.h"

namespace slicefall {

class Behaviour;
class RoutineScheduler;
class Time;
struct RoutineState;

// A frame routine: a lazy coroutine that the scheduler resumes frame by frame for a host
// behaviour. Nothing runs until it is started (or awaited from another routine).
//
// Write routines with parameters taken by value; a lambda's captures must not be used after
// its first co_await, since the lambda object may be gone by then.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine from another routine runs it at once; the outer one resumes in the
    // same step in which the inner one ends. An exception of the inner one is rethrown.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{Release()}; }

  private:
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

struct Routine::promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Condition, Object };

// The bookkeeping of one started routine and the routines nested inside it.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Behaviour* host = nullptr;
    std::vector<Routine::Handle> stack;  // outermost first; the last one is resumed
    std::uint64_t sequence = 0;          // start order
    WaitKind wait = WaitKind::None;
    std::int64_t waitFrame = 0;  // frame in which the wait began
    double resumeAt = 0.0;       // game time, for Seconds
    std::function<bool()> condition;
    std::shared_ptr<WaitObject> object;
    int running = 0;
    bool stopped = false;
    bool finished = false;

    // Once the wait's fields are set: the scheduler files it with the others of its kind.
    void BeginWait(WaitKind kind);
};

// The waits a routine can co_await:
//   co_await Wait::NextFrame();       resume on the next frame
//   co_await Wait::Seconds(s);        resume once s seconds of game time have passed
//   co_await Wait::EndOfFrame();      resume after this frame has been drawn
//   co_await Wait::Until(condition);  resume on the first later frame on which it holds
//   co_await Wait::For(object);       resume on the first later frame it stops waiting
//   co_await SomeRoutine(...);        run another routine to its end
//   co_await Wait::OwnTime();         no wait: gives the time of the engine running it
struct Wait {
    struct Awaiter {
        WaitKind kind;
        float seconds = 0.0f;
        std::function<bool()> condition;
        std::shared_ptr<WaitObject> object;

        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle routine);
        void await_resume() const noexcept {}
    };

    // A routine built by a static factory reads its frame time here, so it follows the engine
    // that runs it and not whichever engine was made last.
    struct TimeAwaiter {
        const Time* time = nullptr;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Routine::Handle routine) noexcept;
        const Time& await_resume() const noexcept { return *time; }
    };

    static TimeAwaiter OwnTime() { return {}; }
    static Awaiter NextFrame() { return {WaitKind::NextFrame, 0.0f, {}, {}}; }
    static Awaiter Seconds(float seconds) { return {WaitKind::Seconds, seconds, {}, {}}; }
    static Awaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0f, {}, {}}; }
    static Awaiter Until(std::function<bool()> condition) {
        return {WaitKind::Condition, 0.0f, std::move(condition), {}};
    }
    static Awaiter For(std::shared_ptr<WaitObject> object) {
        return {WaitKind::Object, 0.0f, {}, std::move(object)};
    }
};

// A handle to a started routine; it may outlive the routine.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    std::shared_ptr<RoutineState> Lock() const { return _state.lock(); }

  private:
    std::weak_ptr<RoutineState> _state;
};

}  // namespace slicefall
