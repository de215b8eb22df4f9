/*
 * Turns simple figures into coloured triangles appended to a vector the caller owns. Rect and
 * Sector are built from Triangle, an Ellipse is one full Sector, and RoundedRect joins Rects with
 * four quarter Sectors. Curves take their step count from their size in pixels. Nothing is cleared
 * first, so one vector can gather several figures in call order, and it must outlive the builder,
 * which keeps only a reference.
 */
#include "engine/render/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace slicefall {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

ShapeBuilder::ShapeBuilder(float pixelsPerUnit, std::vector<Vertex>& out)
    : _pixelsPerUnit(pixelsPerUnit), _out(out) {}

int ShapeBuilder::Segments(float radius, float turns) const {
    constexpr float kPixelsPerSegment = 4.0f;
    const float length = 2.0f * kPi * radius * _pixelsPerUnit * turns;
    const int wanted = static_cast<int>(std::ceil(length / kPixelsPerSegment));
    // The floor scales with the turn: 16 segments for a whole circle, 4 for a quarter. A quarter
    // turn at a radius of 20 pixels is about 31.4 pixels long, so it gets 8.
    const int least = std::max(3, static_cast<int>(16.0f * turns));
    return std::clamp(wanted, least, 128);
}

void ShapeBuilder::Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    _out.push_back({a, color});
    _out.push_back({b, color});
    _out.push_back({c, color});
}

void ShapeBuilder::Rect(float x0, float y0, float x1, float y1, Color color) {
    Triangle({x0, y0}, {x1, y0}, {x1, y1}, color);
    Triangle({x0, y0}, {x1, y1}, {x0, y1}, color);
}

void ShapeBuilder::Sector(Vector2 centre, Vector2 radii, float a0, float a1, int segments,
                          Color color) {
    const float rx = radii.x;
    const float ry = radii.y;
    Vector2 previous{centre.x + rx * std::cos(a0), centre.y + ry * std::sin(a0)};
    for (int i = 1; i <= segments; ++i) {
        // Taken from i rather than a running sum, so rounding does not build up along the arc.
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        const Vector2 next{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
        Triangle(centre, previous, next, color);
        previous = next;
    }
}

void ShapeBuilder::Ellipse(Vector2 centre, Vector2 radii, Color color) {
    Sector(centre, radii, 0.0f, 2.0f * kPi, Segments(std::max(radii.x, radii.y), 1.0f), color);
}

void ShapeBuilder::RoundedRect(Vector2 centre, Vector2 size, float radius, Color color) {
    const float width = size.x;
    const float height = size.y;
    const float x0 = centre.x - 0.5f * width;
    const float x1 = centre.x + 0.5f * width;
    const float y0 = centre.y - 0.5f * height;
    const float y1 = centre.y + 0.5f * height;
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(width, height));
    if (r * _pixelsPerUnit < 0.5f) {
        Rect(x0, y0, x1, y1, color);
        return;
    }
    // The middle column, two side strips and four corners meet without overlapping, so a
    // translucent colour is not laid down twice.
    Rect(x0 + r, y0, x1 - r, y1, color);
    Rect(x0, y0 + r, x0 + r, y1 - r, color);
    Rect(x1 - r, y0 + r, x1, y1 - r, color);
    const int segments = Segments(r, 0.25f);
    Sector({x1 - r, y1 - r}, {r, r}, 0.0f, 0.5f * kPi, segments, color);
    Sector({x0 + r, y1 - r}, {r, r}, 0.5f * kPi, kPi, segments, color);
    Sector({x0 + r, y0 + r}, {r, r}, kPi, 1.5f * kPi, segments, color);
    Sector({x1 - r, y0 + r}, {r, r}, 1.5f * kPi, 2.0f * kPi, segments, color);
}

}  // namespace slicefall
