#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lab/LabChart.h"

namespace slicefall {

// A chart as an inline SVG element: axes with ticks, a translucent band and a median line per
// series, a legend when there is more than one.
class SvgPlot {
  public:
    static constexpr int WIDTH = 1000;
    static constexpr int HEIGHT = 320;
    // The charts' look, in the page's style sheet and in a chart drawn on its own.
    static constexpr const char* STYLE =
        "svg .title{font-size:15px;font-weight:bold;fill:#222}"
        "svg .tick,svg .legend{font-size:12px;fill:#444}"
        "svg .grid{stroke:#e4e4e4;stroke-width:1}svg .axis{stroke:#333;stroke-width:1.5}"
        "svg .band{fill-opacity:0.2;stroke:none}"
        "svg .median{fill:none;stroke-width:2;stroke-linejoin:round}";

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
    // The same as a file of its own: its style inside, text in the machine's sans-serif.
    static std::string Standalone(const LabChart& chart);
};

}  // namespace slicefall
