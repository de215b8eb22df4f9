#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/screens/widgets/IShowHideable.h"

namespace slicefall {

class LateCall;
class SceneObject;

// The show/hide protocol of every panel. Whether the panel is showing is its object's own
// active flag; the show state tracks the animations on top of it. An animator, if set, must
// have states named "Show" and "Hide"; a show or hide completes when its state has played
// through (normalized time 0.99 or more), watched once a frame from the panel's own object.
class ShowHidable : public Behaviour, public IShowHideable {
  public:
    ShowStateChangedEvent& ShowStateChanged() override { return _showStateChanged; }
    bool Showing() const override;
    ShowState CurrentShowState() const override { return currentShowState; }
    // Both throw std::logic_error (with no message) when the panel already is (or, for Hide,
    // is not) showing; nothing changes then. A Show during the hide animation is refused too.
    void Show(bool animate, Action completed) override;
    void Hide(bool animate, Action completed) override;

    // Scene wiring.
    void SetAnim(Ref<Animator> animator) { anim = animator; }
    void SetDependObjects(std::vector<Ref<SceneObject>> objects) {
        dependObjects = std::move(objects);
    }

  protected:
    static inline const int SHOW_HASH = Animator::HashOf("Show");
    static inline const int HIDE_HASH = Animator::HashOf("Hide");

    virtual void OnShowCompleted() {}
    // Subclasses that override these must call them: they switch the depend objects.
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnHideCompleted() {}

    // Switches the active flag, then raises ShowStateChanged; no-op if it already matches.
    void SetShowing(bool showing);
    // Moves the flag to match first, so ShowStateChanged subscribers still read the old state.
    void SetCurrentShowState(ShowState state);

    Ref<Animator> anim;
    std::vector<Ref<SceneObject>> dependObjects;
    ShowState currentShowState = ShowState::Hide;

  private:
    // Only an animator that steps can ever finish its state; without one, complete at once.
    bool CanAnimate() const;
    void Watch(int stateHash, bool hides, Action completed);
    void CancelWatch();
    // Cancels the pending watch; a hide's completion carries over to the next hide, so that
    // restarting the hide animation does not lose it.
    Action TakeWatch(Action next);
    void FinishShow(const Action& completed);
    void FinishHide(const Action& completed);

    ShowStateChangedEvent _showStateChanged;
    Ref<LateCall> _watch;
    bool _watchHides = false;
    Action _watchCompleted;  // of a pending hide only
};

}  // namespace slicefall
