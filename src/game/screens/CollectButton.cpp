/*
 * Shows an amount pushed in from outside and passes the highlight on to an animator flag; the flag
 * is kept only there, so without an animator the button never counts as highlighted.
 */
#include "game/screens/CollectButton.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/ui/UiText.h"
#include "game/screens/ShortNumber.h"

namespace slicefall {

void CollectButton::SetWidgets(UiText* moneyTxt, Animator* highlightAnimator) {
    _moneyTxt = moneyTxt;
    // New widgets do not hold the amount yet, so the next SetMoney writes even an unchanged one.
    _shown = false;
    _highlightAnimator = highlightAnimator;
}

void CollectButton::SetMoney(std::int32_t money) {
    // Asked every frame; the text is written only when the amount moves.
    if (_shown && money == _money) {
        return;
    }
    _shown = true;
    if (UiText* text = _moneyTxt.Get()) {
        text->SetText(ShortNumber::Format(money));
    }
    _money = money;
}

bool CollectButton::Highlighting() const {
    return _highlightAnimator && _highlightAnimator->GetBool("Highlighting");
}

void CollectButton::SetHighlighting(bool highlighting) {
    if (Animator* animator = _highlightAnimator.Get()) {
        animator->SetBool("Highlighting", highlighting);
    }
}

}  // namespace slicefall
