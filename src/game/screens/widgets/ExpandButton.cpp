/*
 * Drives the fold control through the widgets given to SetWidgets. The expanded state lives in the
 * animator's "Expand" flag and the highlight in the effect object's active flag, so neither is
 * copied here; a missing widget reads as false and its writes are skipped.
 */
#include "game/screens/widgets/ExpandButton.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiText.h"

namespace slicefall {

void ExpandButton::SetWidgets(Animator* expandAnimator, UiText* text,
                              SceneObject* highlightEffect) {
    _expandAnimator = expandAnimator;
    _text = text;
    _highlightEffect = highlightEffect;
}

bool ExpandButton::Expand() const {
    return _expandAnimator && _expandAnimator->GetBool("Expand");
}

void ExpandButton::SetExpand(bool expand) {
    if (UiText* text = _text.Get()) {
        text->SetText(expand ? "-" : "+");
    }
    // Without an animator the sign still changes, but Expand keeps returning false.
    if (Animator* animator = _expandAnimator.Get()) {
        animator->SetBool("Expand", expand);
    }
}

bool ExpandButton::Highlighting() const {
    return _highlightEffect && _highlightEffect->ActiveSelf();
}

void ExpandButton::SetHighlighting(bool highlighting) {
    if (SceneObject* effect = _highlightEffect.Get()) {
        effect->SetActive(highlighting);
    }
}

}  // namespace slicefall
