/*
 * Builds the triangles of each procedural picture and appends them to the caller's vector. Append
 * picks the picture by its shape, and the helpers above it compose it from rectangles, fans and
 * rounded rectangles around the origin. The helpers work with positive sizes only; Append strips
 * the signs first and puts them back at the end by flipping the new vertices. Where pieces
 * overlap, the later ones are meant to lie on top, so the order of the calls is part of the
 * picture.
 */
#include "engine/render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace slicefall {

namespace {

using Vertex = ShapeGeometry::Vertex;
constexpr float kPi = std::numbers::pi_v<float>;

// Segment count for an arc: about one segment per few pixels of its length.
int Segments(float radius, float pixelsPerUnit, float turns) {
    constexpr float kPixelsPerSegment = 4.0f;
    const float length = 2.0f * kPi * radius * pixelsPerUnit * turns;
    const int wanted = static_cast<int>(std::ceil(length / kPixelsPerSegment));
    // A whole turn gets at least 16 segments and a half turn 8, however small the picture. The cap
    // of 128 is reached when a full circle is about 508 pixels around, a radius of some 81 pixels.
    const int least = std::max(3, static_cast<int>(16.0f * turns));
    return std::clamp(wanted, least, 128);
}

void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color, std::vector<Vertex>& out) {
    out.push_back({a, color});
    out.push_back({b, color});
    out.push_back({c, color});
}

void Rect(float x0, float y0, float x1, float y1, Color color, std::vector<Vertex>& out) {
    Triangle({x0, y0}, {x1, y0}, {x1, y1}, color, out);
    Triangle({x0, y0}, {x1, y1}, {x0, y1}, color, out);
}

// An elliptic sector from angle a0 to a1 about `centre`.
void Fan(Vector2 centre, float rx, float ry, float a0, float a1, int segments, Color color,
         std::vector<Vertex>& out) {
    // Neighbouring triangles share this rim point exactly, so no gap opens between them.
    Vector2 previous{centre.x + rx * std::cos(a0), centre.y + ry * std::sin(a0)};
    for (int i = 1; i <= segments; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        const Vector2 next{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
        Triangle(centre, previous, next, color, out);
        previous = next;
    }
}

void RoundedRect(Vector2 centre, float width, float height, float radius, float pixelsPerUnit,
                 Color color, std::vector<Vertex>& out) {
    const float x0 = centre.x - 0.5f * width;
    const float x1 = centre.x + 0.5f * width;
    const float y0 = centre.y - 0.5f * height;
    const float y1 = centre.y + 0.5f * height;
    // A radius above half the shorter side would make the corners cross. A 4 by 1 picture asking
    // for 0.8 gets 0.5, which leaves the side strips with no height and the ends fully round.
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(width, height));
    // Corners under half a pixel would not show, so two triangles replace the whole set.
    if (r * pixelsPerUnit < 0.5f) {
        Rect(x0, y0, x1, y1, color, out);
        return;
    }
    Rect(x0 + r, y0, x1 - r, y1, color, out);
    Rect(x0, y0 + r, x0 + r, y1 - r, color, out);
    Rect(x1 - r, y0 + r, x1, y1 - r, color, out);
    const int segments = Segments(r, pixelsPerUnit, 0.25f);
    Fan({x1 - r, y1 - r}, r, r, 0.0f, 0.5f * kPi, segments, color, out);
    Fan({x0 + r, y1 - r}, r, r, 0.5f * kPi, kPi, segments, color, out);
    Fan({x0 + r, y0 + r}, r, r, kPi, 1.5f * kPi, segments, color, out);
    Fan({x1 - r, y0 + r}, r, r, 1.5f * kPi, 2.0f * kPi, segments, color, out);
}

Color Shade(Color color, float factor) {
    // Alpha stays as it is: a shade is darker, not more transparent.
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// A circular saw: every tooth rises slowly along the turn and drops sharply back.
void Blade(float rx, float ry, Color color, std::vector<Vertex>& out) {
    constexpr float kRoot = 0.78f;  // radius between teeth, share of the tip radius
    constexpr int kTeeth = ShapeGeometry::BLADE_TEETH;
    const float step = 2.0f * kPi / static_cast<float>(kTeeth);
    const Vector2 centre{0.0f, 0.0f};
    for (int i = 0; i < kTeeth; ++i) {
        const float a = step * static_cast<float>(i);
        const Vector2 root{kRoot * rx * std::cos(a), kRoot * ry * std::sin(a)};
        // With 12 teeth a step is 30 degrees. The first tooth climbs from the root at 0 degrees to
        // its tip at 27, then falls back to the root radius at 30, where the next tooth begins.
        // Moving the tip towards the middle of the step would lose the lean.
        const float tipAngle = a + 0.9f * step;
        const Vector2 tip{rx * std::cos(tipAngle), ry * std::sin(tipAngle)};
        const Vector2 nextRoot{kRoot * rx * std::cos(a + step), kRoot * ry * std::sin(a + step)};
        Triangle(centre, root, tip, color, out);
        Triangle(centre, tip, nextRoot, color, out);
    }
}

// A hand pointing up: palm, raised index finger, thumb, folded knuckles and a cuff, laid out in
// a unit box and stretched to the size.
void Hand(float width, float height, float pixelsPerUnit, Color color, std::vector<Vertex>& out) {
    const float unit = std::min(width, height);
    // Shares of the box, with the origin in its middle: y runs from -0.5 at the bottom to 0.5 at
    // the top. The index finger, centred at 0.2 and 0.6 tall, ends exactly at 0.5.
    const auto at = [&](float x, float y) { return Vector2{x * width, y * height}; };
    const auto part = [&](float x, float y, float w, float h, float r, Color c) {
        // The radius is scaled by the shorter side, so corners stay circular when the box is not
        // square.
        RoundedRect(at(x, y), w * width, h * height, r * unit, pixelsPerUnit, c, out);
    };
    const Color shadow = Shade(color, 0.8f);
    part(-0.08f, 0.2f, 0.2f, 0.6f, 0.1f, color);       // index finger, tip at the top
    part(-0.33f, -0.1f, 0.17f, 0.36f, 0.085f, color);  // thumb
    part(0.04f, -0.18f, 0.62f, 0.52f, 0.14f, color);   // palm
    for (const float x : {0.1f, 0.21f, 0.31f}) {       // folded fingers: bumps along the palm's top
        const Vector2 knuckle = at(x, 0.06f);
        const float r = 0.06f * unit;
        Fan(knuckle, r, r, 0.0f, 2.0f * kPi, Segments(r, pixelsPerUnit, 1.0f), color, out);
    }
    // Each crease lies midway between two knuckles and comes after the palm and bumps it has to
    // show on.
    for (const float x : {0.155f, 0.26f}) {  // the creases between them
        part(x, 0.01f, 0.012f, 0.14f, 0.0f, shadow);
    }
    part(0.04f, -0.465f, 0.56f, 0.07f, 0.0f, shadow);  // cuff
}

}  // namespace

void ShapeGeometry::Append(SpriteRenderer::Shape shape, Vector2 size, Color color,
                           float pixelsPerUnit, std::vector<Vertex>& out) {
    const float width = std::fabs(size.x);
    const float height = std::fabs(size.y);
    // A picture with no area adds no vertices.
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    const std::size_t first = out.size();
    const float rx = 0.5f * width;
    const float ry = 0.5f * height;
    // At zero, curves fall back to their least segment count and rounded corners become square.
    const float ppu = std::max(pixelsPerUnit, 0.0f);
    switch (shape) {
        case SpriteRenderer::Shape::Box:
            Rect(-rx, -ry, rx, ry, color, out);
            break;
        case SpriteRenderer::Shape::Circle:
            Fan({0, 0}, rx, ry, 0.0f, 2.0f * kPi, Segments(std::max(rx, ry), ppu, 1.0f), color,
                out);
            break;
        case SpriteRenderer::Shape::HalfDisc:
            // The full height serves as the vertical radius, so the flat side runs through the
            // pivot and the picture reaches from 0 up to height, not from -ry to ry.
            Fan({0, 0}, rx, height, 0.0f, kPi, Segments(std::max(rx, height), ppu, 0.5f), color,
                out);
            break;
        case SpriteRenderer::Shape::Blade:
            Blade(rx, ry, color, out);
            break;
        case SpriteRenderer::Shape::Bar:
            RoundedRect({0, 0}, width, height, 0.5f * std::min(width, height), ppu, color, out);
            break;
        case SpriteRenderer::Shape::RoundedRect:
            RoundedRect({0, 0}, width, height, 0.2f * std::min(width, height), ppu, color, out);
            break;
        case SpriteRenderer::Shape::Coin: {
            const int segments = Segments(std::max(rx, ry), ppu, 1.0f);
            // The darker disc goes first; the smaller face over it leaves a rim 22% of the radius
            // wide.
            Fan({0, 0}, rx, ry, 0.0f, 2.0f * kPi, segments, Shade(color, 0.7f), out);
            Fan({0, 0}, 0.78f * rx, 0.78f * ry, 0.0f, 2.0f * kPi, segments, color, out);
            break;
        }
        case SpriteRenderer::Shape::Hand:
            Hand(width, height, ppu, color, out);
            break;
    }
    // Built at the absolute size; a negative size mirrors the picture.
    const float sx = size.x < 0.0f ? -1.0f : 1.0f;
    const float sy = size.y < 0.0f ? -1.0f : 1.0f;
    if (sx < 0.0f || sy < 0.0f) {
        // Starts at `first` so that pictures already in the vector are not flipped. Mirroring one
        // axis reverses the triangles' winding; mirroring both is a half turn and keeps it.
        for (std::size_t i = first; i < out.size(); ++i) {
            out[i].position = {out[i].position.x * sx, out[i].position.y * sy};
        }
    }
}

}  // namespace slicefall
