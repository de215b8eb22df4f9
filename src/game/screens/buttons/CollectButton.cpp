/*
 * Mirrors a cutter's balance in a text, a gauge and a coin icon. SetMoney drives the text and,
 * through OnFrame, the clickability; SetFullness drives the gauge and the coin. The text and the
 * coin are written only on a change, while the gauge is redrawn at each call so that its pulse
 * moves.
 */
#include "game/screens/buttons/CollectButton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/look/GameShapes.h"
#include "game/screens/widgets/ShortNumber.h"

namespace slicefall {

namespace {

constexpr float kGaugeAlpha = 0.6f;
constexpr double kFullBreathSeconds = 1.4;

}  // namespace

void CollectButton::SetWidgets(UiText* moneyTxt, Animator* highlightAnimator) {
    _moneyTxt = moneyTxt;
    // Makes the next SetMoney write into the new text even if the amount is unchanged.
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

void CollectButton::SetFullnessWidgets(UiImage* gauge, UiImage* coin) {
    _gauge = gauge;
    _coin = coin;
    if (coin != nullptr) {
        _coinColor = coin->GetColor();
    }
    // A new coin is taken to show its ordinary look, so the next full balance switches it.
    _full = false;
}

void CollectButton::SetFullness(std::int32_t balance, std::int32_t maxBalance) {
    // A maximum of zero or less never counts as full and gives an empty gauge, which also avoids
    // the division.
    const bool full = maxBalance > 0 && balance >= maxBalance;
    const float share =
        maxBalance > 0 ? std::clamp(static_cast<float>(balance) / static_cast<float>(maxBalance),
                                    0.0f, 1.0f)
                       : 0.0f;
    if (UiImage* gauge = _gauge.Get()) {
        gauge->SetArea({0.0f, 0.0f}, {share, 1.0f});
        Color color = gauge->GetColor();
        if (full) {
            const double phase = GetEngine().GetTime().UnscaledTime() / kFullBreathSeconds;
            // Swings between 0.7 and 1: the cosine term gives 1.0 at the start of a breath and 0.7
            // after 0.7 seconds, half of kFullBreathSeconds.
            color.a = static_cast<float>(0.85 + 0.15 * std::cos(2.0 * std::numbers::pi * phase));
        } else {
            color.a = kGaugeAlpha;
        }
        gauge->SetColor(color);
    }
    if (UiImage* coin = _coin.Get(); coin != nullptr && full != _full) {
        coin->SetShape(full ? GameShapes::ICON_MAX_BALANCE : GameShapes::COIN);
        coin->SetColor(full ? Color{1.0f, 1.0f, 1.0f, 1.0f} : _coinColor);
    }
    _full = full;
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
