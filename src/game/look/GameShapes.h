#pragma once

#include "engine/render/ShapeName.h"

namespace slicefall {

class ShapeRegistry;

// The game's own pictures, drawn by name like the basic shapes. The scene builders register
// them, so every engine that builds the game's scenes can draw them; a new look for a cutter is
// one more outline here.
class GameShapes {
  public:
    // A circular saw whose teeth lean along the turn.
    static constexpr ShapeName BLADE{"Blade"};
    static constexpr int BLADE_TEETH = 12;
    // A disc with a darker rim.
    static constexpr ShapeName COIN{"Coin"};
    // A hand pointing up with its index finger.
    static constexpr ShapeName HAND{"Hand"};
    // The feedback's pieces: a drop of juice, the mark a cut leaves, a scrap of confetti.
    static constexpr ShapeName PARTICLE{"Particle"};
    static constexpr ShapeName SPLAT{"Splat"};
    static constexpr ShapeName CONFETTI{"Confetti"};
    // The settings' gear: eight teeth around a hole.
    static constexpr ShapeName GEAR{"Gear"};

    static void Register(ShapeRegistry& registry);
};

}  // namespace slicefall
