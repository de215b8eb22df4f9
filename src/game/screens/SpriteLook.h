#pragma once

#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"

namespace slicefall {

// What a "sprite" is in a game drawn from procedural shapes: a shape and its colour.
struct SpriteLook {
    SpriteRenderer::Shape shape = SpriteRenderer::Shape::RoundedRect;
    Color color;

    friend bool operator==(const SpriteLook&, const SpriteLook&) = default;
};

}  // namespace slicefall
