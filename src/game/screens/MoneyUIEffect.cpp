/*
 * Rebuilds the text whenever the sign or amount changes, so the setters may be called in either
 * order once the text widget is set.
 */
#include "game/screens/MoneyUIEffect.h"

#include <string>

#include "engine/ui/UiText.h"

namespace slicefall {

namespace {
constexpr Color kEarnedColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSpentColor{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void MoneyUIEffect::SetText(UiText* text) {
    _text = text;
}

void MoneyUIEffect::SetEarn(bool earn) {
    _earn = earn;
    if (UiText* text = _text.Get()) {
        text->SetColor(earn ? kEarnedColor : kSpentColor);
    }
    ShowAmount();
}

void MoneyUIEffect::SetMoney(std::int32_t money) {
    _money = money;
    ShowAmount();
}

void MoneyUIEffect::ShowAmount() {
    if (UiText* text = _text.Get()) {
        // The sign comes from `_earn` alone, so amounts are expected to be non-negative.
        text->SetText((_earn ? "+" : "-") + std::to_string(_money));
    }
}

}  // namespace slicefall
