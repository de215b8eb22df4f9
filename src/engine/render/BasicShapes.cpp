/*
 * Fills a registry with builders that turn a full width and height into geometry around the item's
 * origin, so most of them halve the size first.
 */
#include "engine/render/BasicShapes.h"

#include <algorithm>
#include <numbers>

#include "engine/render/ShapeRegistry.h"

namespace slicefall {

void BasicShapes::Register(ShapeRegistry& registry) {
    constexpr float kPi = std::numbers::pi_v<float>;
    registry.Register(BOX, [](ShapeBuilder& shape, Vector2 size, Color color) {
        const float rx = 0.5f * size.x;
        const float ry = 0.5f * size.y;
        shape.Rect(-rx, -ry, rx, ry, color);
    });
    registry.Register(CIRCLE, [](ShapeBuilder& shape, Vector2 size, Color color) {
        shape.Ellipse({0, 0}, {0.5f * size.x, 0.5f * size.y}, color);
    });
    // Width is halved but height is used whole as the vertical radius: a size of 2 by 1 gives
    // radii 1 and 1, a true half disc above the origin.
    registry.Register(HALF_DISC, [](ShapeBuilder& shape, Vector2 size, Color color) {
        const float rx = 0.5f * size.x;
        shape.Sector({0, 0}, {rx, size.y}, 0.0f, kPi, shape.Segments(std::max(rx, size.y), 0.5f),
                     color);
    });
    // Half the shorter side is the largest radius that fits: a 4 by 1 bar gets 0.5.
    registry.Register(BAR, [](ShapeBuilder& shape, Vector2 size, Color color) {
        shape.RoundedRect({0, 0}, size, 0.5f * std::min(size.x, size.y), color);
    });
    // A 4 by 1 size gets corners of 0.2, leaving 0.6 of the short side straight.
    registry.Register(ROUNDED_RECT, [](ShapeBuilder& shape, Vector2 size, Color color) {
        shape.RoundedRect({0, 0}, size, 0.2f * std::min(size.x, size.y), color);
    });
}

}  // namespace slicefall
