/*
 * Writes an amount as a signed, coloured text and switches to a softer look with a jar for an
 * earning of zero. The setters for sign and amount both end in the same redraw, which works from
 * the two stored values, so they may be called in either order.
 */
#include "game/screens/effects/MoneyUIEffect.h"

#include <string>

#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace slicefall {

namespace {
constexpr Color kEarnedColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSpentColor{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void MoneyUIEffect::SetText(UiText* text) {
    _text = text;
    // The full size is kept apart, so each redraw of a "+0" gives 56 * 0.75 = 42 instead of
    // shrinking the text further.
    _fontSize = text != nullptr ? text->FontSize() : 0.0f;
}

void MoneyUIEffect::SetFullJar(UiImage* jar) {
    _jar = jar;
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
    const bool nothing = ShowsNothingEarned();
    if (UiText* text = _text.Get()) {
        text->SetText((_earn ? "+" : "-") + std::to_string(_money));
        text->SetFontSize(nothing ? NOTHING_SIZE * _fontSize : _fontSize);
        Color color = text->GetColor();
        color.a = nothing ? NOTHING_ALPHA : 1.0f;
        text->SetColor(color);
    }
    if (UiImage* jar = _jar.Get()) {
        jar->SetColor({1.0f, 1.0f, 1.0f, nothing ? NOTHING_ALPHA : 0.0f});
    }
}

}  // namespace slicefall
