/*
 * Drives a panel through show and hide by pairing the object's active flag with a state and, when
 * an animator can run, a LateCall that polls for the animation's end. Show and Hide clear any
 * earlier watch first, then either start a new one or finish at once; either way the normal end is
 * FinishShow or FinishHide. The flag goes on at the start of a show but off only at the end of a
 * hide, so the animation has an active object to play on.
 */
#include "game/screens/widgets/ShowHidable.h"

#include <stdexcept>
#include <utility>

#include "engine/animation/AnimatorStateInfo.h"
#include "engine/scene/SceneObject.h"
#include "game/util/LateCall.h"

namespace slicefall {

namespace {

constexpr float COMPLETED_NORMALIZED_TIME = 0.99f;

}  // namespace

bool ShowHidable::Showing() const {
    return Object().ActiveSelf();
}

void ShowHidable::Show(bool animate, Action completed) {
    if (Showing()) {
        throw std::logic_error("");
    }
    CancelWatch();
    SetCurrentShowState(ShowState::ShowAnimation);
    // A show cut short by someone else deactivating the panel left the state at ShowAnimation,
    // which the state change above does not act on.
    SetShowing(true);
    if (animate && CanAnimate()) {
        anim->Play(SHOW_HASH);
        Watch(SHOW_HASH, false, std::move(completed));
        return;
    }
    FinishShow(completed);
}

void ShowHidable::Hide(bool animate, Action completed) {
    if (!Showing()) {
        throw std::logic_error("");
    }
    // A pending show's completion is dropped here, while a pending hide's is kept and joined to
    // the new one.
    Action done = TakeWatch(std::move(completed));
    SetCurrentShowState(ShowState::HideAnimation);
    if (animate && CanAnimate()) {
        anim->Play(HIDE_HASH);
        Watch(HIDE_HASH, true, std::move(done));
        return;
    }
    FinishHide(done);
}

void ShowHidable::OnEnable() {
    for (const Ref<SceneObject>& object : dependObjects) {
        if (SceneObject* target = object.Get()) {
            target->SetActive(true);
        }
    }
}

void ShowHidable::OnDisable() {
    for (const Ref<SceneObject>& object : dependObjects) {
        if (SceneObject* target = object.Get()) {
            target->SetActive(false);
        }
    }
    // Deactivation has stopped the watch for good; drop its behaviour rather than leave it.
    if (!Object().ActiveInHierarchy()) {
        CancelWatch();
    }
}

void ShowHidable::SetShowing(bool showing) {
    if (Object().ActiveSelf() == showing) {
        return;
    }
    Object().SetActive(showing);
    _showStateChanged.Raise(*this, showing);
}

void ShowHidable::SetCurrentShowState(ShowState state) {
    if (state == currentShowState) {
        return;
    }
    if ((state == ShowState::ShowAnimation || state == ShowState::Show) && !Showing()) {
        SetShowing(true);
    } else if (state == ShowState::Hide && Showing()) {
        SetShowing(false);
    }
    currentShowState = state;
}

bool ShowHidable::CanAnimate() const {
    const Animator* animator = anim.Get();
    // Show asks this only after activating the panel, as an inactive object would fail the last
    // test. An active panel under an inactive parent still fails it and finishes at once.
    return animator != nullptr && animator->IsActiveAndEnabled() && Object().ActiveInHierarchy();
}

void ShowHidable::Watch(int stateHash, bool hides, Action completed) {
    LateCall& call = LateCall::Create(GetEngine(), &Object());
    _watch = Ref<LateCall>(call);
    _watchHides = hides;
    // Copied before the lambda below moves completed away, so that TakeWatch can still hand it to
    // a later hide.
    _watchCompleted = hides ? completed : nullptr;
    const Ref<Animator> animator = anim;
    const Ref<ShowHidable> self(this);
    call.Call(
        [animator, stateHash] {
            const Animator* target = animator.Get();
            if (target == nullptr) {
                // A destroyed animator never finishes its state; do not leave the panel stuck.
                return true;
            }
            const AnimatorStateInfo info = target->CurrentStateInfo(0);
            // The hash test keeps a different state that is already past 0.99 from ending this
            // watch.
            return info.nameHash == stateHash && info.normalizedTime >= COMPLETED_NORMALIZED_TIME;
        },
        [self, hides, completed = std::move(completed)] {
            ShowHidable* panel = self.Get();
            if (panel == nullptr) {
                return;
            }
            // Fired: nothing is left to cancel, whatever the completion does next.
            panel->_watch.Reset();
            panel->_watchHides = false;
            panel->_watchCompleted = nullptr;
            if (hides) {
                panel->FinishHide(completed);
            } else {
                panel->FinishShow(completed);
            }
        });
}

void ShowHidable::CancelWatch() {
    // The fields are cleared before Cancel is called, and the show state is left as it is.
    LateCall* call = _watch.Get();
    _watch.Reset();
    _watchHides = false;
    _watchCompleted = nullptr;
    if (call != nullptr) {
        call->Cancel();
    }
}

IShowHideable::Action ShowHidable::TakeWatch(Action next) {
    // Must be read before CancelWatch, which clears it.
    Action carried = _watchHides ? std::move(_watchCompleted) : nullptr;
    CancelWatch();
    if (!carried) {
        return next;
    }
    if (!next) {
        return carried;
    }
    // Hide(A) followed by Hide(B) during the animation runs A and then B when the second animation
    // ends.
    return [carried = std::move(carried), next = std::move(next)] {
        carried();
        next();
    };
}

void ShowHidable::FinishShow(const Action& completed) {
    SetCurrentShowState(ShowState::Show);
    OnShowCompleted();
    if (completed) {
        completed();
    }
}

void ShowHidable::FinishHide(const Action& completed) {
    // The flag goes off first, so ShowStateChanged subscribers hear of the hide before the hook
    // and the completion run.
    SetCurrentShowState(ShowState::Hide);
    OnHideCompleted();
    if (completed) {
        completed();
    }
}

}  // namespace slicefall
