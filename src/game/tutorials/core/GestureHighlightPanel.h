#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "game/screens/widgets/ShowHidable.h"

namespace slicefall {

class Animator;
class Camera;
class RectTransform;

// The tutorial's animated hand: it taps again and again on a point of the world, or sweeps
// from it in a direction, pressing and releasing like a finger. The point is placed where the
// main camera shows it.
class GestureHighlightPanel : public ShowHidable {
  public:
    static const int IsPressedHash;
    static constexpr float DEFAULT_GESTURE_DISTANCE = 2.0f;

    // Scene wiring: the hand picture that moves, its animator (bool "IsPressed") and the speed
    // profile of a sweep, in whole sweeps per second along the way.
    void SetHand(RectTransform* hand);
    void SetHandAnimator(Animator* animator);
    void SetMovementCurve(AnimationCurve curve) { _movementCurve = std::move(curve); }
    void SetHandVertical(bool vertical) { _handVertical = vertical; }

    Vector3 TargetPosition() const { return _targetPosition; }
    void SetTargetPosition(Vector3 position);
    Vector3 GestureDirection() const { return _gestureDirection; }
    void SetGestureDirection(Vector3 direction);
    bool IsTap() const { return _isTap; }
    void SetIsTap(bool isTap);
    float GestureDistance() const { return _gestureDistance; }
    void SetGestureDistance(float distance);
    float HandAngle() const;
    void SetHandAngle(float degrees);
    void SetIsHandPressed(bool pressed);
    Camera* GetCamera() const;

    void Show(bool animate, Action completed) override;
    void RestartAnimIfNeeded();
    Routine TapAnim();
    Routine SweepAnim();

  private:
    // The routines hold the panel by Ref and take everything else by value, so a restart
    // never sees a half-changed panel.
    static Routine TapRoutine(Ref<GestureHighlightPanel> self, Vector3 target);
    static Routine SweepRoutine(Ref<GestureHighlightPanel> self, Vector3 target, Vector3 direction,
                                float distance, AnimationCurve curve);
    // Throws without a main camera.
    Vector3 ScreenPointOf(Vector3 world) const;
    void PlaceHand(Vector3 screenPoint);

    Ref<RectTransform> _hand;
    AnimationCurve _movementCurve;
    Ref<Animator> _handAnimator;
    Vector3 _gestureDirection{1.0f, 0.0f, 0.0f};
    bool _handVertical = false;
    Vector3 _targetPosition;
    bool _isTap = true;
    float _gestureDistance = DEFAULT_GESTURE_DISTANCE;
};

}  // namespace slicefall
