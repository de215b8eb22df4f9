/*
 * Keeps no flag of its own: the highlight lives in the animator's bool, so without an animator it
 * reads as false and setting it does nothing.
 */
#include "game/screens/widgets/SimpleHighlightBtn.h"

#include "engine/animation/Animator.h"

namespace slicefall {

void SimpleHighlightBtn::SetHighlightAnimator(Animator* animator) {
    _highlightAnimator = animator;
}

bool SimpleHighlightBtn::Highlighting() const {
    return _highlightAnimator && _highlightAnimator->GetBool("Highlighting");
}

void SimpleHighlightBtn::SetHighlighting(bool highlighting) {
    if (Animator* animator = _highlightAnimator.Get()) {
        animator->SetBool("Highlighting", highlighting);
    }
}

}  // namespace slicefall
