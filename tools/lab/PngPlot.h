#pragma once

#include <filesystem>

#include "lab/LabChart.h"

namespace slicefall {

// A chart as a PNG, for a terminal without a browser: the report's own SVG, drawn by
// rsvg-convert on white.
class PngPlot {
  public:
    static constexpr int WIDTH = 1000;
    static constexpr int HEIGHT = 320;

    // Throws std::runtime_error when rsvg-convert cannot be started or fails.
    static void Write(const LabChart& chart, const std::filesystem::path& file);
};

}  // namespace slicefall
