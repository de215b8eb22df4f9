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

void PixelCount::SetTarget(int width, int height) {
    _width = static_cast<float>(std::max(0, width));
    _height = static_cast<float>(std::max(0, height));
}

void PixelCount::Clear() {
    _pixels += static_cast<double>(_width) * _height;
}

void PixelCount::Rect(const SDL_FRect& rect) {
    const float left = std::max(0.0f, std::min(rect.x, rect.x + rect.w));
    const float right = std::min(_width, std::max(rect.x, rect.x + rect.w));
    const float top = std::max(0.0f, std::min(rect.y, rect.y + rect.h));
    const float bottom = std::min(_height, std::max(rect.y, rect.y + rect.h));
    if (right > left && bottom > top) {
        _pixels += static_cast<double>(right - left) * (bottom - top);
    }
}

void PixelCount::Triangles(const SDL_Vertex* vertices, std::size_t count) {
    const float w = _width;
    const float h = _height;
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        Polygon a{};
        for (std::size_t k = 0; k < 3; ++k) {
            a[k] = {vertices[i + k].position.x, vertices[i + k].position.y};
        }
        const auto [minX, maxX] = std::minmax({a[0].x, a[1].x, a[2].x});
        const auto [minY, maxY] = std::minmax({a[0].y, a[1].y, a[2].y});
        if (maxX <= 0.0f || maxY <= 0.0f || minX >= w || minY >= h) {
            continue;
        }
        if (minX >= 0.0f && minY >= 0.0f && maxX <= w && maxY <= h) {
            _pixels += Area(a, 3);
            continue;
        }
        Polygon b{};
        const auto crossX = [](float x) {
            return [x](Point p, Point q) {
                return Point{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)};
            };
        };
        const auto crossY = [](float y) {
            return [y](Point p, Point q) {
                return Point{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y};
            };
        };
        int n = ClipEdge(
            a, 3, b, [](Point p) { return p.x >= 0.0f; }, crossX(0.0f));
        n = ClipEdge(
            b, n, a, [w](Point p) { return p.x <= w; }, crossX(w));
        n = ClipEdge(
            a, n, b, [](Point p) { return p.y >= 0.0f; }, crossY(0.0f));
        n = ClipEdge(
            b, n, a, [h](Point p) { return p.y <= h; }, crossY(h));
        if (n >= 3) {
            _pixels += Area(a, n);
        }
    }
}

}  // namespace slicefall
