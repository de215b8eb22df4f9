#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/RenderBackend.h"

namespace slicefall {

// Draws into a picture in memory with SDL's software renderer: no window and no display, so
// headless runs and tests can draw and take screenshots.
class SoftwareBackend : public RenderBackend {
  public:
    // The game's screen is stretched onto the picture when their sizes differ. An empty font
    // path draws no text.
    SoftwareBackend(int width, int height, const std::string& fontPath);
    ~SoftwareBackend() override;
    SoftwareBackend(const SoftwareBackend&) = delete;
    SoftwareBackend& operator=(const SoftwareBackend&) = delete;

    void Draw(const DrawList& list, const Camera* camera) override;
    void SaveScreenshot(const std::string& path) override;
    // Draws the shapes the sprite atlas of `folder` names from it (the build's assets folder);
    // throws std::runtime_error when the atlas cannot be read.
    void UseAtlas(const std::string& folder);

    int Width() const;
    int Height() const;
    // The colour of a pixel of the last frame, counted from the bottom-left like screen points.
    Color PixelAt(int x, int y) const;
    std::size_t CachedTextCount() const;
    // The pixels the last frame's drawing wrote: over Width() * Height(), its overdraw.
    double PixelsWritten() const;

  private:
    struct Target;
    std::unique_ptr<Target> _target;
    bool _drawn = false;
};

}  // namespace slicefall
