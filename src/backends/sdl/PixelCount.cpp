/*
 * Adds up the area that drawing calls cover inside the current target and clip. SetTarget and
 * SetClip maintain the reachable bounds, which rectangles are intersected with and triangles are
 * cut against. Areas are geometric and may be fractional, and overlapping shapes count again for
 * each call. The sum runs on across targets until Reset.
 */
#include "backends/sdl/PixelCount.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace slicefall {

namespace {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// A triangle clipped by four edges has at most seven corners.
using Polygon = std::array<Point, 8>;

// Keeps the part of `in` where `Inside` holds, cutting the edges that cross the line.
template <typename InsideFn, typename CrossFn>
int ClipEdge(const Polygon& in, int count, Polygon& out, InsideFn inside, CrossFn cross) {
    // Walks the closed outline in order, so the kept corners still form an outline that Area can
    // walk. A cut is computed only when an edge's ends lie on different sides.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Point a = in[static_cast<std::size_t>(i)];
        const Point b = in[static_cast<std::size_t>((i + 1) % count)];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        if (aIn) {
            out[static_cast<std::size_t>(kept++)] = a;
        }
        if (aIn != bIn) {
            out[static_cast<std::size_t>(kept++)] = cross(a, b);
        }
    }
    return kept;
}

// The shoelace sum: (0,0), (4,0), (0,3) gives 12, halved to 6. The absolute value makes either
// winding count alike.
float Area(const Polygon& p, int count) {
    float twice = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Point a = p[static_cast<std::size_t>(i)];
        const Point b = p[static_cast<std::size_t>((i + 1) % count)];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * std::fabs(twice);
}

}  // namespace

// Drops the old clip, so a clip for the new target must be set after this call.
void PixelCount::SetTarget(int width, int height) {
    _width = static_cast<float>(std::max(0, width));
    _height = static_cast<float>(std::max(0, height));
    SetClip(nullptr);
}

void PixelCount::SetClip(const SDL_Rect* clip) {
    _left = 0.0f;
    _top = 0.0f;
    _right = _width;
    _bottom = _height;
    if (clip != nullptr) {
        _left = std::clamp(static_cast<float>(clip->x), 0.0f, _width);
        _top = std::clamp(static_cast<float>(clip->y), 0.0f, _height);
        // The left edge is the lower limit, so a clip outside the target becomes empty, not
        // inverted: on width 100, x 120 and w 30 give 100 to 100.
        _right = std::clamp(static_cast<float>(clip->x + clip->w), _left, _width);
        _bottom = std::clamp(static_cast<float>(clip->y + clip->h), _top, _height);
    }
}

void PixelCount::Clear() {
    // A clear ignores the clip.
    _pixels += static_cast<double>(_width) * _height;
}

void PixelCount::Rect(const SDL_FRect& rect) {
    const float left = std::max(_left, std::min(rect.x, rect.x + rect.w));
    const float right = std::min(_right, std::max(rect.x, rect.x + rect.w));
    const float top = std::max(_top, std::min(rect.y, rect.y + rect.h));
    const float bottom = std::min(_bottom, std::max(rect.y, rect.y + rect.h));
    // Both spans must be positive, since two negative ones would multiply to a positive area.
    if (right > left && bottom > top) {
        _pixels += static_cast<double>(right - left) * (bottom - top);
    }
}

void PixelCount::Triangles(const SDL_Vertex* vertices, std::size_t count) {
    const float x0 = _left;
    const float y0 = _top;
    const float x1 = _right;
    const float y1 = _bottom;
    // One or two leftover vertices are ignored.
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        Polygon a{};
        for (std::size_t k = 0; k < 3; ++k) {
            a[k] = {vertices[i + k].position.x, vertices[i + k].position.y};
        }
        const auto [minX, maxX] = std::minmax({a[0].x, a[1].x, a[2].x});
        const auto [minY, maxY] = std::minmax({a[0].y, a[1].y, a[2].y});
        if (maxX <= x0 || maxY <= y0 || minX >= x1 || minY >= y1) {
            continue;
        }
        if (minX >= x0 && minY >= y0 && maxX <= x1 && maxY <= y1) {
            _pixels += Area(a, 3);
            continue;
        }
        Polygon b{};
        const auto crossX = [](float x) {
            return [x](Point p, Point q) {
                // The divisor is nonzero because p and q lie on different sides. Cutting (-2,0) to
                // (2,4) at x = 0 gives (0,2).
                return Point{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)};
            };
        };
        const auto crossY = [](float y) {
            return [y](Point p, Point q) {
                return Point{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y};
            };
        };
        const auto left = [x0](Point p) { return p.x >= x0; };
        const auto right = [x1](Point p) { return p.x <= x1; };
        const auto top = [y0](Point p) { return p.y >= y0; };
        const auto bottom = [y1](Point p) { return p.y <= y1; };
        // The two buffers swap roles at each edge, so the fourth pass leaves the result in a.
        int n = ClipEdge(a, 3, b, left, crossX(x0));
        n = ClipEdge(b, n, a, right, crossX(x1));
        n = ClipEdge(a, n, b, top, crossY(y0));
        n = ClipEdge(b, n, a, bottom, crossY(y1));
        // A triangle can miss the bounds although its box overlaps them; then too few corners
        // remain.
        if (n >= 3) {
            _pixels += Area(a, n);
        }
    }
}

}  // namespace slicefall
