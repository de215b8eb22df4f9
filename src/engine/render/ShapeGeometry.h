#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/SpriteRenderer.h"

namespace slicefall {

// Triangles of the procedural pictures in the picture's own frame: centred on its pivot,
// unrotated, in the units of its size. Kept free of any drawing library so a backend only maps
// the points and hands the triangles over.
class ShapeGeometry {
  public:
    struct Vertex {
        Vector2 position;
        Color color;
    };

    // Appends three vertices per triangle. `pixelsPerUnit` says how large the picture shows,
    // so curves get enough segments to look round and no more.
    static void Append(SpriteRenderer::Shape shape, Vector2 size, Color color, float pixelsPerUnit,
                       std::vector<Vertex>& out);

    static constexpr int BLADE_TEETH = 12;
};

}  // namespace slicefall
