/*
 * Places a square gear at a fixed inset from the bar's corner and uses that one square for both
 * drawing and hit testing, so the picture and the clickable area agree. Centre turns the size and
 * margin from canvas units into pixels; Contains and AppendDrawItem both start from it, and
 * ReceiveClick makes the panel only after Contains accepts the pointer.
 */
#include "game/screens/settings/GearButton.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/look/GameShapes.h"
#include "game/look/GameSounds.h"

namespace slicefall {

Vector2 GearButton::Centre(float& side) const {
    const Canvas* canvas = Canvas::Of(Object());
    const RectTransform* rect = GetRectTransform();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    side = _size * scale;
    if (rect == nullptr) {
        return {};
    }
    const Vector3 corner = rect->GetWorldCorners()[0];
    // The margin runs to the gear's near edge, so half the side is added to reach the centre: size
    // 80, margin 20 and scale 2 give (20 + 40) * 2 = 120 pixels.
    const float offset = (_margin + 0.5f * _size) * scale;
    return {corner.x + offset, corner.y + offset};
}

bool GearButton::Contains(Vector2 screenPoint) const {
    float side = 0.0f;
    const Vector2 centre = Centre(side);
    return std::fabs(screenPoint.x - centre.x) <= 0.5f * side &&
           std::fabs(screenPoint.y - centre.y) <= 0.5f * side;
}

void GearButton::ReceiveClick() {
    // The bar takes every click on it; only one on the gear opens the panel.
    if (!_panel.build || !Contains(GetEngine().GetInput().PointerPosition())) {
        return;
    }
    Canvas* canvas = Canvas::Of(Object());
    if (canvas == nullptr) {
        return;
    }
    Audio::Of(GetEngine()).Play(GameSounds::TAP, GetEngine());
    GetEngine().Instantiate(_panel, &canvas->GetTransform(), {});
}

void GearButton::AppendDrawItem(DrawList& list, const std::array<Vector3, 4>& corners,
                                float groupAlpha, int sortingOrder) const {
    float side = 0.0f;
    const Vector2 centre = Centre(side);
    DrawItem item = ItemFor(corners, groupAlpha, sortingOrder);
    if (item.color.a <= 0.0f) {
        return;
    }
    item.shape = GameShapes::GEAR;
    item.position = {centre.x, centre.y, item.position.z};
    item.size = {side, side};
    // Contains tests an unrotated square, so the gear is drawn upright to match it.
    item.rotationDegrees = 0.0f;
    list.items.push_back(item);
}

}  // namespace slicefall
