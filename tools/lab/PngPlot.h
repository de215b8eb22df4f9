#pragma once

#include <filesystem>
#include <string>

#include "lab/LabChart.h"

namespace slicefall {

// A chart drawn by the game's own offscreen renderer and written as a PNG: the same axes, bands
// and median lines as the page's SVG, for a terminal without a browser.
class PngPlot {
  public:
    static constexpr int WIDTH = 1000;
    static constexpr int HEIGHT = 320;
    static constexpr Color BACKGROUND{1.0f, 1.0f, 1.0f, 1.0f};

    // An empty font path draws no labels. Call it with no engine alive on the thread: the
    // offscreen renderer would stretch that game's screen onto the picture.
    static void Write(const LabChart& chart, const std::filesystem::path& file,
                      const std::string& fontPath);
};

}  // namespace slicefall
