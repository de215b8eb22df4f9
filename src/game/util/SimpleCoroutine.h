#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

namespace slicefall {

class Engine;
class SceneObject;

// Hosts frame routines for code that has no behaviour of its own to run them on, and builds the
// ready-made routines (waits, per-frame calls, timed moves, sequences) that the game yields from
// its own routines.
//
// The type is always spelt slicefall::Routine in here: the instance operation Routine() hides
// the plain name inside the class.
class SimpleCoroutine : public Behaviour {
  public:
    using Action = std::function<void()>;
    using FloatAction = std::function<void(float)>;
    using VectorAction = std::function<void(Vector3)>;
    using RotationAction = std::function<void(Quaternion)>;
    using Condition = std::function<bool()>;
    using SpeedFunction = std::function<float(float)>;

    // Adds a runner to go when it is given and alive, else to a new object of its own in engine.
    static SimpleCoroutine& Create(Engine& engine, SceneObject* go, bool autoDestruct);

    // Factories: they only build the routine; the caller starts or yields it.
    static slicefall::Routine CallRoutineForEveryFrameEnumerator(Condition terminateFunc,
                                                                 Action frameFunction,
                                                                 Action onFinished);
    static slicefall::Routine WaitUntilEnumerator(Condition condition, Action completed);
    static slicefall::Routine DelayEnumerator(float delay, Action onFinished);
    static slicefall::Routine LerpNormalizedEnumerator(FloatAction onCallOnFrame, Action onFinished,
                                                       float lerpSpeed, float startNormalized,
                                                       float targetNormalized);
    static slicefall::Routine RoutineEnumerator(slicefall::Routine routine, Action completed);
    // The routines are moved in when the sequence is built, so later changes to the caller's
    // vector cannot reach them.
    static slicefall::Routine MergeSequence(std::vector<slicefall::Routine> routines,
                                            Action completed, float delayBetween);
    static slicefall::Routine MoveTowardsEnumerator(float start, float end,
                                                    FloatAction onCallOnFrame, Action onFinished,
                                                    SpeedFunction speed);
    static slicefall::Routine MoveTowardsEnumerator(float start, float end,
                                                    FloatAction onCallOnFrame, Action onFinished,
                                                    float speed);
    static slicefall::Routine MoveTowardsAngleEnumerator(float start, float end,
                                                         FloatAction onCallOnFrame,
                                                         Action onFinished, float speed);

    bool IsMineSceneObject() const { return _isMineSceneObject; }
    void SetIsMineSceneObject(bool isMine) { _isMineSceneObject = isMine; }
    bool AutoDestruct() const { return _autoDestruct; }
    void SetAutoDestruct(bool autoDestruct) { _autoDestruct = autoDestruct; }

    // Each starts one routine on this runner; when it ends normally, FinishAndDestroy runs with
    // the given completion callback.
    RoutineHandle CallRoutineForEveryFrame(Condition terminateFunc, Action frameFunction,
                                           Action onFinished);
    RoutineHandle Delay(float delay, Action onFinished);
    RoutineHandle WaitUntil(Condition condition, Action action);
    RoutineHandle LerpNormalized(FloatAction onCallOnFrame, Action onFinished, float lerpSpeed,
                                 float startNormalized, float targetNormalized);
    RoutineHandle Routine(slicefall::Routine routine, Action completed);
    RoutineHandle MoveTowards(float start, float end, FloatAction onCallOnFrame, Action onFinished,
                              SpeedFunction speed);
    RoutineHandle MoveTowards(float start, float end, FloatAction onCallOnFrame, Action onFinished,
                              float speed);
    RoutineHandle MoveTowards(Vector3 start, Vector3 end, VectorAction onFrame, Action onFinished,
                              float speed);
    RoutineHandle MoveTowards(Quaternion start, Quaternion end, RotationAction onFrame,
                              Action onFinished, float normalizedSpeed);
    RoutineHandle MoveTowardsAngle(float start, float end, FloatAction onCallOnFrame,
                                   Action onFinished, float speed);

    // Ends every routine of this runner without their completion callbacks.
    void StopRoutineManually();
    void FinishAndDestroy(Action onFinished);

  private:
    // The completion of a routine started now: FinishAndDestroy, unless the runner is gone or
    // was stopped since, so that a stop inside the routine's own last step still wins.
    Action Finisher(Action onFinished);
    RoutineHandle Run(slicefall::Routine routine);

    bool _isMineSceneObject = false;
    bool _autoDestruct = false;
    std::uint64_t _stops = 0;
};

}  // namespace slicefall
