#pragma once

#include <string>

#include "lab/LabChart.h"

namespace slicefall {

// A chart as an inline SVG element: axes with ticks, a translucent band and a median line per
// series, a legend when there is more than one.
class SvgPlot {
  public:
    static constexpr int WIDTH = 1000;
    static constexpr int HEIGHT = 320;

    static std::string Svg(const LabChart& chart);
};

}  // namespace slicefall
