#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace slicefall {

// The pieces a shape's outline is made of, as triangles in the picture's own frame: centred on
// its pivot, unrotated, in the units of its size. Kept free of any drawing library so a backend
// only maps the points and hands the triangles over.
class ShapeBuilder {
  public:
    struct Vertex {
        Vector2 position;
        Color color;
    };

    // Appends three vertices per triangle to `out`. `pixelsPerUnit` says how large the picture
    // shows, so curves get enough segments to look round and no more.
    ShapeBuilder(float pixelsPerUnit, std::vector<Vertex>& out);

    // Segments for an arc of `turns` whole turns at `radius`: about one every few pixels.
    int Segments(float radius, float turns) const;

    void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    // The axis-aligned rectangle from (x0, y0) to (x1, y1).
    void Rect(float x0, float y0, float x1, float y1, Color color);
    // An elliptic sector about `centre` from angle a0 to a1 (radians, counter-clockwise from x).
    void Sector(Vector2 centre, Vector2 radii, float a0, float a1, int segments, Color color);
    // A whole ellipse, with as many segments as its larger radius needs.
    void Ellipse(Vector2 centre, Vector2 radii, Color color);
    // Corners of `radius`, at most half the shorter side; square when they would not show.
    void RoundedRect(Vector2 centre, Vector2 size, float radius, Color color);

  private:
    float _pixelsPerUnit;
    std::vector<Vertex>& _out;
};

}  // namespace slicefall
