#include "game/screens/settings/SwitchLook.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiText.h"
#include "game/look/GameShapes.h"

namespace slicefall {

namespace {

// The switch's picture is this much wider than high, and this share of the button high.
constexpr float kAspect = 88.0f / 48.0f;
constexpr float kHeightShare = 0.62f;

}  // namespace

void SwitchLook::SetCaption(UiText* caption) {
    _caption = caption;
}

bool SwitchLook::SaysOn(std::string_view caption) {
    return caption.ends_with(": On");
}

bool SwitchLook::SaysOff(std::string_view caption) {
    return caption.ends_with(": Off");
}

void SwitchLook::AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners,
                                float groupAlpha, int sortingOrder) const {
    const UiText* caption = _caption.Get();
    if (caption == nullptr || !(SaysOn(caption->Text()) || SaysOff(caption->Text()))) {
        return;
    }
    DrawItem item = ItemFor(corners, groupAlpha, sortingOrder);
    if (!(item.color.a > 0.0f)) {
        return;
    }
    const float width = std::fabs(item.size.x);
    const float height = kHeightShare * std::fabs(item.size.y);
    const Vector2 size{kAspect * height, height};
    // Inset from the right end by half the margin above and below it.
    const float inset = 0.5f * (std::fabs(item.size.y) - height);
    const float along = 0.5f * width - inset - 0.5f * size.x;
    const float turn = item.rotationDegrees * 3.14159265f / 180.0f;
    item.position.x += along * std::cos(turn);
    item.position.y += along * std::sin(turn);
    item.size = size;
    item.kind = DrawItem::Kind::Shape;
    item.shape = SaysOn(caption->Text()) ? GameShapes::SWITCH_ON : GameShapes::SWITCH_OFF;
    list.items.push_back(std::move(item));
}

}  // namespace slicefall
