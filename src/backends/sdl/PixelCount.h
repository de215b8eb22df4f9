#pragma once

#include <SDL.h>

#include <cstddef>

namespace slicefall {

// The pixels a frame's drawing calls write, each call's shape clipped to its target: what a
// software rasteriser fills, whatever the texels hold. Divided by the screen's pixels it is the
// frame's overdraw.
class PixelCount {
  public:
    // Calls from now on draw on a target of this size (the screen, or a texture being composed).
    void SetTarget(int width, int height);
    // Only this part of the target is written from now on; null: all of it again.
    void SetClip(const SDL_Rect* clip);
    void Clear();
    void Rect(const SDL_FRect& rect);
    // Triangles, three vertices each, as SDL_RenderGeometry takes them without indices.
    void Triangles(const SDL_Vertex* vertices, std::size_t count);

    double Pixels() const { return _pixels; }
    void Reset() { _pixels = 0.0; }

  private:
    double _pixels = 0.0;
    float _width = 0.0f;
    float _height = 0.0f;
    // What the calls can reach: the target, or its clip.
    float _left = 0.0f;
    float _top = 0.0f;
    float _right = 0.0f;
    float _bottom = 0.0f;
};

}  // namespace slicefall
