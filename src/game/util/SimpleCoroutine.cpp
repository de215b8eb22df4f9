/*
 * Builds and runs frame-by-frame routines: waits, per-frame calls, eased values, timed moves and
 * sequences. The static factories hold the logic and know nothing of a runner; the instance
 * methods wrap the caller's callback with Finisher, pass it to a factory and start the result
 * through Run. When such a routine ends, the wrapped callback leads to FinishAndDestroy, which
 * calls the caller back and then removes the runner if it is set to destroy itself. A stop counter
 * shared by StopRoutineManually and Finisher keeps completions of stopped routines silent.
 */
#include "game/util/SimpleCoroutine.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/Time.h"
#include "engine/scene/Engine.h"

namespace slicefall {

namespace {

float MoveValueTowards(float current, float target, float step) {
    const float difference = target - current;
    if (std::fabs(difference) <= step) {
        return target;
    }
    return current + (difference > 0.0f ? step : -step);
}

// Signed shortest turn from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target) {
    // From 350 to 10 the remainder is -340, which becomes 20; from 10 to 350 it is 340, which
    // becomes -20.
    float difference = std::fmod(target - current, 360.0f);
    if (difference < 0.0f) {
        difference += 360.0f;
    }
    if (difference > 180.0f) {
        difference -= 360.0f;
    }
    return difference;
}

float MoveAngleTowards(float current, float target, float step) {
    const float difference = DeltaAngle(current, target);
    // Returns the target as given rather than current plus the turn, because the two can differ by
    // whole turns and MoveCore compares plain numbers to detect arrival.
    if (-step < difference && difference < step) {
        return target;
    }
    return MoveValueTowards(current, current + difference, step);
}

// Both timed moves share everything but how one step of movement is taken.
slicefall::Routine MoveCore(float start, float end, SimpleCoroutine::FloatAction onCallOnFrame,
                            SimpleCoroutine::Action onFinished,
                            SimpleCoroutine::SpeedFunction speed, bool angular) {
    // No positive float is smaller than denorm_min, so this holds only for a difference of zero.
    // The move then finishes without a single onCallOnFrame.
    if (std::fabs(end - start) < std::numeric_limits<float>::denorm_min()) {
        if (onFinished) {
            onFinished();
        }
        co_return;
    }
    const Time& time = co_await Wait::OwnTime();
    float current = start;
    for (;;) {
        // The speed function gets the current value, so the pace can change along the way; without
        // one the speed is 1. With speed 2 and a frame time of 0.5, a move from 0 to 3 reports 1,
        // 2 and 3, and finishes in the same pass as the 3.
        float step = (speed ? speed(current) : 1.0f) * time.DeltaTime();
        // An infinite speed in a frozen frame gives NaN; it must not poison the value.
        if (std::isnan(step)) {
            step = 0.0f;
        }
        current =
            angular ? MoveAngleTowards(current, end, step) : MoveValueTowards(current, end, step);
        // The direction comes from start and end, not from the actual movement, since an angle may
        // take the short way round. From 350 to 10 with step 8 it passes 358 and 366, and counts
        // as arrived only when the next step returns 10.
        const bool arrived = (start < end && current >= end) || (start > end && current <= end);
        if (arrived) {
            if (onCallOnFrame) {
                onCallOnFrame(end);
            }
            if (onFinished) {
                onFinished();
            }
            co_return;
        }
        if (onCallOnFrame) {
            onCallOnFrame(current);
        }
        co_await Wait::NextFrame();
    }
}

// Turns a fixed speed into a SpeedFunction that ignores the current value, so MoveCore needs only
// one form.
SimpleCoroutine::SpeedFunction Constant(float speed) {
    return [speed](float) { return speed; };
}

}  // namespace

SimpleCoroutine& SimpleCoroutine::Create(Engine& engine, SceneObject* go, bool autoDestruct) {
    const bool alive = go != nullptr && go->Life().IsAlive();
    SceneObject& host = alive ? *go : engine.CreateObject("SimpleCoroutine");
    SimpleCoroutine& runner = host.AddBehaviour<SimpleCoroutine>();
    runner._isMineSceneObject = !alive;
    // With autoDestruct the first routine to finish removes the runner; without it the runner
    // stays and can host further routines.
    runner._autoDestruct = autoDestruct;
    return runner;
}

// Arguments are taken by value because a coroutine keeps its parameters in its own frame;
// references to the caller's locals would dangle after the first wait.
slicefall::Routine SimpleCoroutine::CallRoutineForEveryFrameEnumerator(Condition terminateFunc,
                                                                       Action frameFunction,
                                                                       Action onFinished) {
    // This check belongs to the coroutine body, so it is made when the routine runs, not when it
    // is built.
    if (!terminateFunc) {
        throw std::invalid_argument(
            "CallRoutineForEveryFrame: the terminate action is required to run this routine");
    }
    // The condition is tested before the frame function, so one that already holds gives no frame
    // call at all, only onFinished.
    while (!terminateFunc()) {
        if (frameFunction) {
            frameFunction();
        }
        co_await Wait::NextFrame();
    }
    if (onFinished) {
        onFinished();
    }
}

slicefall::Routine SimpleCoroutine::WaitUntilEnumerator(Condition condition, Action completed) {
    if (!condition) {
        throw std::invalid_argument("WaitUntil: the condition is required to run this routine");
    }
    // A condition that already holds completes without waiting for a frame.
    while (!condition()) {
        co_await Wait::NextFrame();
    }
    if (completed) {
        completed();
    }
}

slicefall::Routine SimpleCoroutine::DelayEnumerator(float delay, Action onFinished) {
    co_await Wait::Seconds(delay);
    if (onFinished) {
        onFinished();
    }
}

// Each frame covers a share of the distance still left, so the value slows down as it nears the
// target. With lerpSpeed 5 and a frame time of 0.1 the share is 0.5, and a run from 0 to 1 reports
// 0.5, 0.75, 0.875 and so on.
slicefall::Routine SimpleCoroutine::LerpNormalizedEnumerator(FloatAction onCallOnFrame,
                                                             Action onFinished, float lerpSpeed,
                                                             float startNormalized,
                                                             float targetNormalized) {
    const Time& time = co_await Wait::OwnTime();
    float current = startNormalized;
    for (;;) {
        float t = lerpSpeed * time.DeltaTime();
        // Written so that NaN counts as no progress.
        t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
        current += (targetNormalized - current) * t;
        // Completion is tested against 1, not against targetNormalized.
        if (current >= 1.0f) {
            if (onCallOnFrame) {
                onCallOnFrame(1.0f);
            }
            if (onFinished) {
                onFinished();
            }
            co_return;
        }
        if (onCallOnFrame) {
            onCallOnFrame(current);
        }
        co_await Wait::NextFrame();
    }
}

slicefall::Routine SimpleCoroutine::RoutineEnumerator(slicefall::Routine routine,
                                                      Action completed) {
    co_await std::move(routine);
    if (completed) {
        completed();
    }
}

// Runs the routines strictly one after another in vector order. A positive delay follows each of
// them, the last included, so three routines with a delay of 0.5 add 1.5 seconds before completed
// is called. An empty vector completes straight away.
slicefall::Routine SimpleCoroutine::MergeSequence(std::vector<slicefall::Routine> routines,
                                                  Action completed, float delayBetween) {
    for (std::size_t i = 0; i < routines.size(); ++i) {
        co_await std::move(routines[i]);
        if (delayBetween > 0.0f) {
            co_await Wait::Seconds(delayBetween);
        }
    }
    if (completed) {
        completed();
    }
}

slicefall::Routine SimpleCoroutine::MoveTowardsEnumerator(float start, float end,
                                                          FloatAction onCallOnFrame,
                                                          Action onFinished, SpeedFunction speed) {
    return MoveCore(start, end, std::move(onCallOnFrame), std::move(onFinished), std::move(speed),
                    false);
}

slicefall::Routine SimpleCoroutine::MoveTowardsEnumerator(float start, float end,
                                                          FloatAction onCallOnFrame,
                                                          Action onFinished, float speed) {
    // Constant returns a SpeedFunction, which selects the overload above; passing the plain float
    // would make this one call itself.
    co_await MoveTowardsEnumerator(start, end, std::move(onCallOnFrame), std::move(onFinished),
                                   Constant(speed));
}

slicefall::Routine SimpleCoroutine::MoveTowardsAngleEnumerator(float start, float end,
                                                               FloatAction onCallOnFrame,
                                                               Action onFinished, float speed) {
    return MoveCore(start, end, std::move(onCallOnFrame), std::move(onFinished), Constant(speed),
                    true);
}

RoutineHandle SimpleCoroutine::CallRoutineForEveryFrame(Condition terminateFunc,
                                                        Action frameFunction, Action onFinished) {
    // Finisher wraps even an empty callback, since the runner's own removal depends on it.
    return Run(CallRoutineForEveryFrameEnumerator(
        std::move(terminateFunc), std::move(frameFunction), Finisher(std::move(onFinished))));
}

RoutineHandle SimpleCoroutine::Delay(float delay, Action onFinished) {
    return Run(DelayEnumerator(delay, Finisher(std::move(onFinished))));
}

RoutineHandle SimpleCoroutine::WaitUntil(Condition condition, Action action) {
    return Run(WaitUntilEnumerator(std::move(condition), Finisher(std::move(action))));
}

RoutineHandle SimpleCoroutine::LerpNormalized(FloatAction onCallOnFrame, Action onFinished,
                                              float lerpSpeed, float startNormalized,
                                              float targetNormalized) {
    return Run(LerpNormalizedEnumerator(std::move(onCallOnFrame), Finisher(std::move(onFinished)),
                                        lerpSpeed, startNormalized, targetNormalized));
}

RoutineHandle SimpleCoroutine::Routine(slicefall::Routine routine, Action completed) {
    return Run(RoutineEnumerator(std::move(routine), Finisher(std::move(completed))));
}

RoutineHandle SimpleCoroutine::MoveTowards(float start, float end, FloatAction onCallOnFrame,
                                           Action onFinished, SpeedFunction speed) {
    return Run(MoveTowardsEnumerator(start, end, std::move(onCallOnFrame),
                                     Finisher(std::move(onFinished)), std::move(speed)));
}

RoutineHandle SimpleCoroutine::MoveTowards(float start, float end, FloatAction onCallOnFrame,
                                           Action onFinished, float speed) {
    return MoveTowards(start, end, std::move(onCallOnFrame), std::move(onFinished),
                       Constant(speed));
}

RoutineHandle SimpleCoroutine::MoveTowards(Vector3 start, Vector3 end, VectorAction onFrame,
                                           Action onFinished, float speed) {
    // Nothing to travel: arrive on the first step that has any time in it, whatever the speed.
    const float distance = (end - start).Magnitude();
    // Converts a speed in distance units into a share of the path, as the move itself runs from 0
    // to 1: speed 5 over distance 10 gives 0.5, so the trip takes 2 units of time. A zero distance
    // must not reach the division.
    const float normalizedSpeed =
        distance > 0.0f ? speed / distance : std::numeric_limits<float>::infinity();
    FloatAction toPoint = [start, end, onFrame = std::move(onFrame)](float n) {
        if (onFrame) {
            // The last point is exactly the end, not a rounded lerp to it.
            onFrame(n >= 1.0f ? end : Vector3::Lerp(start, end, n));
        }
    };
    return MoveTowards(0.0f, 1.0f, std::move(toPoint), std::move(onFinished), normalizedSpeed);
}

// The speed is a share of the whole turn, not degrees: 0.5 takes 2 units of time however far apart
// the rotations are.
RoutineHandle SimpleCoroutine::MoveTowards(Quaternion start, Quaternion end, RotationAction onFrame,
                                           Action onFinished, float normalizedSpeed) {
    FloatAction toRotation = [start, end, onFrame = std::move(onFrame)](float n) {
        if (onFrame) {
            onFrame(Quaternion::Nlerp(start, end, n));
        }
    };
    return MoveTowards(0.0f, 1.0f, std::move(toRotation), std::move(onFinished), normalizedSpeed);
}

// The callback can receive angles outside 0 to 360 on the way, because the value is not wrapped
// while it crosses a full turn.
RoutineHandle SimpleCoroutine::MoveTowardsAngle(float start, float end, FloatAction onCallOnFrame,
                                                Action onFinished, float speed) {
    return Run(MoveTowardsAngleEnumerator(start, end, std::move(onCallOnFrame),
                                          Finisher(std::move(onFinished)), speed));
}

void SimpleCoroutine::StopRoutineManually() {
    // Counting comes first: it silences a routine that calls this from its own last step, and
    // FinishAndDestroy may remove the runner, after which its members must not be touched.
    ++_stops;
    StopAllRoutines();
    FinishAndDestroy(nullptr);
}

// The callback is taken by value, so it stays alive while it runs even if it destroys whatever
// held the original.
void SimpleCoroutine::FinishAndDestroy(Action onFinished) {
    const Ref<SimpleCoroutine> self(this);
    if (onFinished) {
        onFinished();
    }
    // The callback may have destroyed or stopped the runner itself; it goes only once.
    if (!self || !_autoDestruct) {
        return;
    }
    Engine& engine = GetEngine();
    // A borrowed host keeps its other behaviours and loses only this one; an object made by Create
    // goes as a whole.
    if (_isMineSceneObject) {
        engine.DestroyAtOnce(Object());
    } else {
        engine.DestroyAtOnce(*this);
    }
}

// Remembers the stop count at the time the routine is started. If that was 0 and
// StopRoutineManually has since made it 1, the completion returns without calling back or
// destroying anything. Routines started after the stop remember 1 and finish normally. The Ref is
// needed because the completion can be called after the runner is gone.
SimpleCoroutine::Action SimpleCoroutine::Finisher(Action onFinished) {
    return [self = Ref<SimpleCoroutine>(this), stops = _stops, onFinished = std::move(onFinished)] {
        SimpleCoroutine* runner = self.Get();
        if (runner == nullptr || runner->_stops != stops) {
            return;
        }
        runner->FinishAndDestroy(onFinished);
    };
}

// Each starting method ends up here, directly or through another overload, so the routines belong
// to this behaviour and StopAllRoutines can reach them.
RoutineHandle SimpleCoroutine::Run(slicefall::Routine routine) {
    return StartRoutine(std::move(routine));
}

}  // namespace slicefall
