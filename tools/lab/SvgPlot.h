#pragma once

#include <functional>
#include <string>
#include <vector>

#include <string>

#include "lab/LabChart.h"

namespace slicefall {

// A chart as an inline SVG element: axes with ticks, a translucent band and a median line per
// series, a legend when there is more than one.
class SvgPlot {
  public:
    static constexpr int WIDTH = 1000;
    static constexpr int HEIGHT = 320;

    // Where the ticks fall on each axis and how they read.
    struct Axes {
        std::vector<double> xTicks;  // from 0 up
        std::function<std::string(double)> xLabel;
        std::vector<double> yTicks;  // from 0 up
        std::function<std::string(double)> yLabel;
    };

    // Game time across, values up.
    static std::string Svg(const LabChart& chart);
    static std::string Svg(const LabChart& chart, const Axes& axes);
};

}  // namespace slicefall
