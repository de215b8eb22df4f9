#pragma once

#include "engine/math/Color.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/ShapeName.h"

namespace slicefall {

// What a "sprite" is in a game drawn from procedural shapes: a shape and its colour.
struct SpriteLook {
    ShapeName shape = BasicShapes::ROUNDED_RECT;
    Color color;

    friend bool operator==(const SpriteLook&, const SpriteLook&) = default;
};

}  // namespace slicefall
