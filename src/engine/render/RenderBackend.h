#pragma once

#include <string>

#include "engine/math/Color.h"

namespace slicefall {

class Camera;
struct DrawList;

// Draws a frame's draw list somewhere: a window, or an offscreen picture.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    // World items go through the camera; without one only the screen items are drawn.
    virtual void Draw(const DrawList& list, const Camera* camera) = 0;
    // Writes the last drawn frame as a PNG; throws std::runtime_error when it cannot.
    virtual void SaveScreenshot(const std::string& path) = 0;

    Color ClearColor() const { return _clearColor; }
    void SetClearColor(Color color) { _clearColor = color; }

  private:
    Color _clearColor{0.11f, 0.12f, 0.16f, 1.0f};
};

}  // namespace slicefall
