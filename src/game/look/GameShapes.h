#pragma once

#include "engine/render/ShapeName.h"

namespace slicefall {

class ShapeRegistry;

// The game's own pictures, drawn by name like the basic shapes. The scene builders register
// them, so every engine that builds the game's scenes can draw them; a new look for a cutter is
// one more outline here. A backend with the sprite atlas draws the same names from
// data/art/<name>.svg instead.
class GameShapes {
  public:
    // A circular saw whose teeth lean along the turn.
    static constexpr ShapeName BLADE{"Blade"};
    static constexpr int BLADE_TEETH = 12;
    // A disc with a darker rim.
    static constexpr ShapeName COIN{"Coin"};
    // A hand pointing up with its index finger.
    static constexpr ShapeName HAND{"Hand"};
    // A cutter's track, drawn as a bar, and the blade's hub, drawn as a disc.
    static constexpr ShapeName RAIL{"Rail"};
    static constexpr ShapeName HUB{"Hub"};
    // A drop of juice and the splat a cut leaves, both white skins the item's colour tints.
    static constexpr ShapeName JUICE_DROP{"JuiceDrop"};
    static constexpr ShapeName SPLAT{"Splat"};
    // The picture behind the playfield; without art the clear colour shows.
    static constexpr ShapeName BACKDROP{"Backdrop"};
    // A scrap of confetti.
    static constexpr ShapeName CONFETTI{"Confetti"};
    // The settings' gear: eight teeth around a hole.
    static constexpr ShapeName GEAR{"Gear"};

    static void Register(ShapeRegistry& registry);
};

}  // namespace slicefall
