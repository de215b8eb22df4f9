/*
 * Moves a hand picture in an endless loop that either taps on a world point or sweeps away from
 * it. The setters for point, direction, distance and mode store their value and restart the loop
 * if the panel is showing, so a change takes effect from the beginning of a cycle. Each loop works
 * on copies of the values and converts world points to screen points once, at its start; a camera
 * that moves later is followed only after another restart. The loops check their reference to the
 * panel after waiting, since the panel may be gone by then.
 */
#include "game/tutorials/core/GestureHighlightPanel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/util/SimpleCoroutine.h"

namespace slicefall {

namespace {

// The first delay runs once; after it a tap cycle lasts 0.5 + 0.2 + 0.1 = 0.8 seconds.
constexpr float TAP_FIRST_PRESS_DELAY = 0.1f;
constexpr float TAP_PRESSED_TIME = 0.5f;
constexpr float TAP_RELEASED_TIME = 0.2f;
constexpr float TAP_PAUSE = 0.1f;

// The start delay runs once. Between the end of one sweep and the next press lie 0.1 + 0.2 + 0.2 =
// 0.5 seconds.
constexpr float SWEEP_START_DELAY = 0.2f;
constexpr float SWEEP_HOLD_AT_END = 0.1f;
constexpr float SWEEP_RELEASED_AT_END = 0.2f;
constexpr float SWEEP_RESTART_DELAY = 0.2f;

// A mostly vertical sweep shows the hand slightly turned.
constexpr float VERTICAL_HAND_ANGLE = 20.0f;
// Both limits count as vertical. Straight up and straight down both measure 90 degrees, so either
// turns the hand.
constexpr float VERTICAL_FROM_DEGREES = 45.0f;
constexpr float VERTICAL_TO_DEGREES = 135.0f;

constexpr float kDegreesPerRadian = 180.0f / 3.14159265358979f;

// Unsigned angle to the world x axis, 0..180; a direction without length counts as along x.
float DegreesFromXAxis(Vector3 direction) {
    const float length = direction.Magnitude();
    // Written as a negation so that a NaN length also ends here instead of reaching the division.
    if (!(length > 1e-6f)) {
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1, for which acos would return NaN.
    const float cosine = std::clamp(direction.x / length, -1.0f, 1.0f);
    return std::acos(cosine) * kDegreesPerRadian;
}

// The z angle of a rotation made as Euler(x, y, z): the turn about z that is applied first.
float ZAngleOf(Quaternion q) {
    // Sine and cosine both carry the cosine of the x turn as a factor, which cancels in atan2
    // while it is positive.
    const float sine = 2.0f * (q.x * q.y + q.w * q.z);
    const float cosine = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float degrees = std::atan2(sine, cosine) * kDegreesPerRadian;
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    // atan2 yields -180 to 180, so -20 becomes 340. A tiny negative angle plus 360 can round to
    // exactly 360, which is brought back to 0 to keep the result below 360.
    return degrees >= 360.0f ? degrees - 360.0f : degrees;
}

}  // namespace

const int GestureHighlightPanel::IsPressedHash = Animator::HashOf("IsPressed");

void GestureHighlightPanel::SetHand(RectTransform* hand) {
    _hand = hand;
}

void GestureHighlightPanel::SetHandAnimator(Animator* animator) {
    _handAnimator = animator;
}

void GestureHighlightPanel::SetTargetPosition(Vector3 position) {
    _targetPosition = position;
    RestartAnimIfNeeded();
}

void GestureHighlightPanel::SetGestureDirection(Vector3 direction) {
    _gestureDirection = direction;
    RestartAnimIfNeeded();
}

void GestureHighlightPanel::SetIsTap(bool isTap) {
    _isTap = isTap;
    RestartAnimIfNeeded();
}

void GestureHighlightPanel::SetGestureDistance(float distance) {
    _gestureDistance = distance;
    RestartAnimIfNeeded();
}

float GestureHighlightPanel::HandAngle() const {
    const RectTransform* hand = _hand.Get();
    return hand != nullptr ? ZAngleOf(hand->GetTransform().LocalRotation()) : 0.0f;
}

void GestureHighlightPanel::SetHandAngle(float degrees) {
    RectTransform* hand = _hand.Get();
    if (hand == nullptr) {
        return;
    }
    Transform& transform = hand->GetTransform();
    const Quaternion rotation = transform.LocalRotation();
    // The z turn comes first in Euler order, so turning about z on the right keeps x and y.
    const float turn = degrees - ZAngleOf(rotation);
    // Going from 340 to 20 gives a turn of -320, the same rotation as +40. Normalizing keeps
    // rounding errors from building up over repeated calls.
    transform.SetLocalRotation(
        (rotation * Quaternion::AngleAxis(turn, {0.0f, 0.0f, 1.0f})).Normalized());
}

void GestureHighlightPanel::SetIsHandPressed(bool pressed) {
    if (Animator* animator = _handAnimator.Get()) {
        animator->SetBool(IsPressedHash, pressed);
    }
}

Camera* GestureHighlightPanel::GetCamera() const {
    return Camera::Main(GetEngine());
}

void GestureHighlightPanel::Show(bool animate, Action completed) {
    // The base call has to come first: RestartAnimIfNeeded returns early while Showing() is false.
    ShowHidable::Show(animate, std::move(completed));
    RestartAnimIfNeeded();
}

void GestureHighlightPanel::RestartAnimIfNeeded() {
    if (!Showing()) {
        return;
    }
    // Two loops at once would pull the same hand to different places, so the old one ends before
    // another starts.
    StopAllRoutines();
    // Showing is the own flag; a panel under an inactive parent cannot host a routine.
    if (!IsActiveAndEnabled()) {
        return;
    }
    StartRoutine(_isTap ? TapAnim() : SweepAnim());
}

Routine GestureHighlightPanel::TapAnim() {
    // Not a coroutine itself: the arguments are copied here, at the call, rather than when the
    // routine first runs.
    return TapRoutine(Ref<GestureHighlightPanel>(this), _targetPosition);
}

Routine GestureHighlightPanel::SweepAnim() {
    return SweepRoutine(Ref<GestureHighlightPanel>(this), _targetPosition, _gestureDirection,
                        _gestureDistance, _movementCurve);
}

Routine GestureHighlightPanel::TapRoutine(Ref<GestureHighlightPanel> self, Vector3 target) {
    if (!self) {
        co_return;
    }
    // A restart can interrupt a cycle while the hand is pressed, so each loop begins by releasing
    // it.
    self->SetIsHandPressed(false);
    self->PlaceHand(self->ScreenPointOf(target));
    co_await Wait::Seconds(TAP_FIRST_PRESS_DELAY);
    for (;;) {
        if (!self) {
            co_return;
        }
        self->SetIsHandPressed(true);
        co_await Wait::Seconds(TAP_PRESSED_TIME);
        if (!self) {
            co_return;
        }
        self->SetIsHandPressed(false);
        co_await Wait::Seconds(TAP_RELEASED_TIME);
        // No check is needed after these two waits, because the top of the loop makes it before
        // the panel is touched.
        co_await Wait::Seconds(TAP_PAUSE);
    }
}

Routine GestureHighlightPanel::SweepRoutine(Ref<GestureHighlightPanel> self, Vector3 target,
                                            Vector3 direction, float distance,
                                            AnimationCurve curve) {
    if (!self) {
        co_return;
    }
    const float degrees = DegreesFromXAxis(direction);
    const bool vertical = degrees >= VERTICAL_FROM_DEGREES && degrees <= VERTICAL_TO_DEGREES;
    self->SetHandAngle(vertical ? VERTICAL_HAND_ANGLE : 0.0f);
    self->SetIsHandPressed(false);
    const Vector3 start = self->ScreenPointOf(target);
    // The direction is not normalized, so its length scales the way: (2, 0, 0) with a distance of
    // 2 ends 4 world units from the target.
    const Vector3 end = self->ScreenPointOf(target + direction * distance);
    self->PlaceHand(start);
    // Named, not temporaries of the co_await below: g++ 12 destroys those twice.
    const SimpleCoroutine::FloatAction along = [self, start, end](float n) {
        // This is called during the movement, between the loop's own checks, so it looks the panel
        // up again each time.
        if (GestureHighlightPanel* panel = self.Get()) {
            panel->PlaceHand(Vector3::Lerp(start, end, std::clamp(n, 0.0f, 1.0f)));
        }
    };
    const SimpleCoroutine::SpeedFunction speed = [curve](float n) { return curve.Evaluate(n); };
    const SimpleCoroutine::Action arrived;
    co_await Wait::Seconds(SWEEP_START_DELAY);
    for (;;) {
        if (!self) {
            co_return;
        }
        self->SetIsHandPressed(true);
        // Runs a progress value from 0 to 1 at the curve's speed; a curve that stays at 0.5 takes
        // about two seconds for the sweep.
        co_await SimpleCoroutine::MoveTowardsEnumerator(0.0f, 1.0f, along, arrived, speed);
        co_await Wait::Seconds(SWEEP_HOLD_AT_END);
        if (!self) {
            co_return;
        }
        self->SetIsHandPressed(false);
        co_await Wait::Seconds(SWEEP_RELEASED_AT_END);
        if (!self) {
            co_return;
        }
        // The hand jumps back only after its release, so the return does not look like a drag in
        // the other direction.
        self->PlaceHand(start);
        co_await Wait::Seconds(SWEEP_RESTART_DELAY);
    }
}

Vector3 GestureHighlightPanel::ScreenPointOf(Vector3 world) const {
    const Camera* camera = GetCamera();
    if (camera == nullptr) {
        throw std::logic_error("no main camera to place the hand with");
    }
    return camera->WorldToScreen(world);
}

void GestureHighlightPanel::PlaceHand(Vector3 screenPoint) {
    RectTransform* hand = _hand.Get();
    if (hand == nullptr) {
        return;
    }
    hand->SetScreenPosition(screenPoint.XY());
    // An animator that moves the hand poses it about its resting place: make that the new spot.
    if (Animator* animator = _handAnimator.Get();
        animator != nullptr && &animator->Object() == &hand->Object()) {
        // Read after the move above, which is what gives the local position its new value.
        animator->SetRestLocalPosition(hand->GetTransform().LocalPosition());
    }
}

}  // namespace slicefall
