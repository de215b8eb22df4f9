/*
 * Draws the game's pictures as plain triangles, sectors, ellipses and rounded rectangles, and
 * binds each to its name. Register is the entry point: it hands the registry one outline per name,
 * and an outline is called with a builder, a size and a colour. The outlines keep no state and
 * work around the origin, taking their measures as shares of the size, so one outline serves any
 * size. Parts added later lie over earlier ones, so the order of calls within an outline matters:
 * rims and bodies go first, faces, creases and holes after them.
 */
#include "game/look/GameShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/ShapeRegistry.h"

namespace slicefall {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color Shade(Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// Every tooth rises slowly along the turn and drops sharply back.
void Blade(ShapeBuilder& shape, Vector2 size, Color color) {
    constexpr float kRoot = 0.78f;  // radius between teeth, share of the tip radius
    constexpr int kTeeth = GameShapes::BLADE_TEETH;
    const float rx = 0.5f * size.x;
    const float ry = 0.5f * size.y;
    // With 12 teeth a step is 30 degrees.
    const float step = 2.0f * kPi / static_cast<float>(kTeeth);
    const Vector2 centre{0.0f, 0.0f};
    for (int i = 0; i < kTeeth; ++i) {
        const float a = step * static_cast<float>(i);
        const Vector2 root{kRoot * rx * std::cos(a), kRoot * ry * std::sin(a)};
        // The tip stands at nine tenths of the step: the edge climbs over 27 degrees and falls
        // back over the last 3, which gives the teeth their lean.
        const float tipAngle = a + 0.9f * step;
        const Vector2 tip{rx * std::cos(tipAngle), ry * std::sin(tipAngle)};
        // Computed from the same angle as the next tooth's root, so neighbouring teeth meet
        // without a gap and the last one closes the circle.
        const Vector2 nextRoot{kRoot * rx * std::cos(a + step), kRoot * ry * std::sin(a + step)};
        shape.Triangle(centre, root, tip, color);
        shape.Triangle(centre, tip, nextRoot, color);
    }
}

void Coin(ShapeBuilder& shape, Vector2 size, Color color) {
    const float rx = 0.5f * size.x;
    const float ry = 0.5f * size.y;
    // Counted once from the larger radius and used for both discs, so the rim and the face have
    // the same number of edges and their outlines run parallel.
    const int segments = shape.Segments(std::max(rx, ry), 1.0f);
    shape.Sector({0, 0}, {rx, ry}, 0.0f, 2.0f * kPi, segments, Shade(color, 0.7f));
    // The face covers all but the outer 22 percent of the radius: on a coin 100 wide the radius is
    // 50, the face reaches 39 and a dark rim of 11 is left.
    shape.Sector({0, 0}, {0.78f * rx, 0.78f * ry}, 0.0f, 2.0f * kPi, segments, color);
}

// Palm, raised index finger, thumb, folded knuckles and a cuff, laid out in a unit box and
// stretched to the size.
void Hand(ShapeBuilder& shape, Vector2 size, Color color) {
    const float width = size.x;
    const float height = size.y;
    const float unit = std::min(width, height);
    // Positions run from -0.5 to 0.5 on both axes, with y upwards: the finger's tip ends at 0.2 +
    // 0.3 = 0.5 and the cuff's lower edge at -0.465 - 0.035 = -0.5.
    const auto at = [&](float x, float y) { return Vector2{x * width, y * height}; };
    // Takes a part's centre, full width and height, and corner radius. The radius scales with the
    // shorter side alone, so corners stay circular when the hand is stretched.
    const auto part = [&](float x, float y, float w, float h, float r, Color c) {
        shape.RoundedRect(at(x, y), {w * width, h * height}, r * unit, c);
    };
    const Color shadow = Shade(color, 0.8f);
    part(-0.08f, 0.2f, 0.2f, 0.6f, 0.1f, color);       // index finger, tip at the top
    part(-0.33f, -0.1f, 0.17f, 0.36f, 0.085f, color);  // thumb
    part(0.04f, -0.18f, 0.62f, 0.52f, 0.14f, color);   // palm
    for (const float x : {0.1f, 0.21f, 0.31f}) {       // folded fingers: bumps along the palm's top
        // In a square box the bumps reach y = 0.12 while the palm ends at 0.08, so only their tops
        // stand out.
        const float r = 0.06f * unit;
        shape.Ellipse(at(x, 0.06f), {r, r}, color);
    }
    // Each crease lies about midway between two bumps, and is drawn after them so that they do not
    // cover it.
    for (const float x : {0.155f, 0.26f}) {  // the creases between them
        part(x, 0.01f, 0.012f, 0.14f, 0.0f, shadow);
    }
    part(0.04f, -0.465f, 0.56f, 0.07f, 0.0f, shadow);  // cuff
}

void Particle(ShapeBuilder& shape, Vector2 size, Color color) {
    shape.Ellipse({0, 0}, {0.5f * size.x, 0.5f * size.y}, color);
}

// A blot with a few drops around it, in a lighter middle.
void Splat(ShapeBuilder& shape, Vector2 size, Color color) {
    const float rx = 0.5f * size.x;
    const float ry = 0.5f * size.y;
    shape.Ellipse({0, 0}, {0.62f * rx, 0.62f * ry}, color);
    for (int i = 0; i < 6; ++i) {
        // Drops sit 60 degrees apart, with every second one turned a further 0.4 radians so that
        // the ring looks uneven.
        const float a = kPi / 3.0f * static_cast<float>(i) + 0.4f * static_cast<float>(i % 2);
        // Even drops span 0.32 to 0.92 of the radius and merge with the blot, which ends at 0.62,
        // as lobes. Odd ones span 0.66 to 0.94 and stand free of it. Both kinds stay inside the
        // given size.
        const float reach = i % 2 == 0 ? 0.62f : 0.8f;
        const float r = i % 2 == 0 ? 0.3f : 0.14f;
        shape.Ellipse({reach * rx * std::cos(a), reach * ry * std::sin(a)}, {r * rx, r * ry},
                      color);
    }
    // The added 0.1 lightens even a channel that is zero, and the cap keeps bright ones in range:
    // 0.5 becomes 0.7, while 1 stays 1, so on a white splat the middle does not stand out.
    const Color light{std::min(1.0f, color.r * 1.2f + 0.1f), std::min(1.0f, color.g * 1.2f + 0.1f),
                      std::min(1.0f, color.b * 1.2f + 0.1f), color.a};
    shape.Ellipse({-0.12f * rx, 0.1f * ry}, {0.3f * rx, 0.3f * ry}, light);
}

void Confetti(ShapeBuilder& shape, Vector2 size, Color color) {
    shape.RoundedRect({0, 0}, size, 0.15f * std::min(size.x, size.y), color);
}

void Gear(ShapeBuilder& shape, Vector2 size, Color color) {
    const float rx = 0.5f * size.x;
    const float ry = 0.5f * size.y;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        const float a = 2.0f * kPi / kTeeth * static_cast<float>(i);
        const Vector2 along{std::cos(a), std::sin(a)};
        // The tooth's direction turned by a quarter, so a tooth can be described by how far out
        // and how far sideways its corners lie.
        const Vector2 across{-along.y, along.x};
        const auto at = [&](float out, float side) {
            return Vector2{(along.x * out + across.x * side) * rx,
                           (along.y * out + across.y * side) * ry};
        };
        // Two triangles make one tooth, narrowing from 0.34 wide at its foot to 0.26 at its tip.
        // The foot starts at 0.6, inside the body's radius of 0.72, so no gap shows between them.
        shape.Triangle(at(0.6f, -0.17f), at(1.0f, -0.13f), at(1.0f, 0.13f), color);
        shape.Triangle(at(0.6f, -0.17f), at(1.0f, 0.13f), at(0.6f, 0.17f), color);
    }
    const int segments = shape.Segments(std::max(rx, ry), 1.0f);
    // A ring: the body, then the hole in the bar's own dark.
    shape.Sector({0, 0}, {0.72f * rx, 0.72f * ry}, 0.0f, 2.0f * kPi, segments, color);
    // The hole is painted over the body, not cut out of it, so what lies behind the gear does not
    // show through.
    shape.Sector({0, 0}, {0.3f * rx, 0.3f * ry}, 0.0f, 2.0f * kPi, segments, Shade(color, 0.35f));
}

}  // namespace

// Gives every name in GameShapes::ALL an outline. A new name needs its own registration here; the
// icons alone are picked up from their list.
void GameShapes::Register(ShapeRegistry& registry) {
    registry.Register(BLADE, Blade);
    registry.Register(COIN, Coin);
    registry.Register(HAND, Hand);
    registry.Register(RAIL, [](ShapeBuilder& shape, Vector2 size, Color color) {
        shape.RoundedRect({0, 0}, size, 0.5f * std::min(size.x, size.y), color);
    });
    const auto disc = [](ShapeBuilder& shape, Vector2 size, Color color) {
        shape.Ellipse({0, 0}, {0.5f * size.x, 0.5f * size.y}, color);
    };
    registry.Register(HUB, disc);
    registry.Register(JUICE_DROP, Particle);
    registry.Register(SPLAT, Splat);
    // Adds nothing on purpose, so the name can be drawn and still leaves the background as it is.
    registry.Register(BACKDROP, [](ShapeBuilder&, Vector2, Color) {});
    registry.Register(CONFETTI, Confetti);
    registry.Register(GEAR, Gear);
    registry.Register(BURST, disc);
    // Both bars are centred and the horizontal one equals the minus sign's, so changing between
    // the two signs only adds or removes the upright bar.
    registry.Register(FOLD_PLUS, [](ShapeBuilder& shape, Vector2 size, Color color) {
        shape.RoundedRect({0, 0}, {0.6f * size.x, 0.18f * size.y}, 0.0f, color);
        shape.RoundedRect({0, 0}, {0.18f * size.x, 0.6f * size.y}, 0.0f, color);
    });
    registry.Register(FOLD_MINUS, [](ShapeBuilder& shape, Vector2 size, Color color) {
        shape.RoundedRect({0, 0}, {0.6f * size.x, 0.18f * size.y}, 0.0f, color);
    });
    // A switch: its track, the knob at the right end when on and at the left when off.
    const auto toggle = [](bool on) {
        // The state is captured by value because the outline is called long after toggle has
        // returned.
        return [on](ShapeBuilder& shape, Vector2 size, Color color) {
            // When on, the track is a fixed green that takes only its alpha from the colour; when
            // off, it is the colour itself darkened.
            const Color track = on ? Color{0.3f, 0.75f, 0.3f, color.a} : Shade(color, 0.45f);
            shape.RoundedRect({0, 0}, size, 0.5f * std::min(size.x, size.y), track);
            const float r = 0.36f * size.y;
            // Puts the knob at the centre of the track's rounded end. For a switch 100 by 40 that
            // is 30 to either side, and the knob's radius of 14.4 leaves 5.6 of track around it.
            const float x = (on ? 1.0f : -1.0f) * (0.5f * size.x - 0.5f * size.y);
            shape.Ellipse({x, 0}, {r, r}, color);
        };
    };
    registry.Register(SWITCH_ON, toggle(true));
    registry.Register(SWITCH_OFF, toggle(false));
    // Without the atlas the pictures fall back to plain shapes in the item's colour.
    for (const ShapeName glow : {GLOW, VIDEO_BADGE}) {
        registry.Register(glow, disc);
    }
    // An icon stands for its picture by a faint disc, which a label beside it does not fight.
    for (const ShapeName icon : ICONS) {
        registry.Register(icon, [](ShapeBuilder& shape, Vector2 size, Color color) {
            // The colour is this outline's own copy, so fading it does not reach the caller.
            color.a *= 0.35f;
            shape.Ellipse({0, 0}, {0.5f * size.x, 0.5f * size.y}, color);
        });
    }
    const auto box = [](ShapeBuilder& shape, Vector2 size, Color color) {
        shape.RoundedRect({0, 0}, size, 0.2f * std::min(size.x, size.y), color);
    };
    for (const ShapeName panel : {TWO_X_BADGE, GIFT, LOCK}) {
        registry.Register(panel, box);
    }
    for (const ShapeName panel : {HUD_PANEL, HUD_PANEL_BOTTOM}) {
        registry.Register(panel, [](ShapeBuilder& shape, Vector2 size, Color color) {
            shape.RoundedRect({0, 0}, size, 0.0f, color);
        });
    }
}

}  // namespace slicefall
