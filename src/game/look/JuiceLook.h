#pragma once

#include <vector>

#include "engine/data/DataFile.h"
#include "engine/math/Color.h"

namespace slicefall {

// How the game's feedback looks, from the data file's "juice" section. Playfield sizes are in
// world units, screen sizes in canvas units; durations in real seconds.
struct JuiceLook {
    struct Press {
        float scale = 1, shade = 1;
    };
    // Juice thrown from a cut fruit, and the mark it leaves.
    struct Spray {
        int count = 0;
        float size = 0, speed = 0, gravity = 0, duration = 0;
    };
    struct Splat {
        float size = 0, duration = 0, alpha = 0;
    };
    // Particles flying out from a point of the screens.
    struct Burst {
        int count = 0;
        float size = 0, distance = 0, duration = 0;
        std::vector<Color> colors;
    };
    struct Pop {
        float scale = 1, duration = 0;
    };
    struct Shake {
        float degrees = 0, duration = 0;
        Color tint;
    };

    Press press;
    Spray spray;
    Splat splat;
    Burst purchase, celebration;
    Pop levelPop, counterPop;
    Shake refused;
    // Playfield effects draw at this sorting order, screen ones above canvases of lower order.
    int worldOrder = 0, screenOrder = 0;

    // Every count, size and duration above zero; a bad field throws a DataError naming it.
    static JuiceLook Read(const DataFile::Node& root);
};

}  // namespace slicefall
