#pragma once

#include <string>
#include <vector>

namespace slicefall {

// Where the ticks of a chart's axes fall and how their labels read: game time in hours and
// minutes, values as short numbers (1.2M).
class PlotAxes {
  public:
    // Round steps from 0 that cover 0..maxMinute with at most about eight ticks.
    static std::vector<double> TimeTicks(double maxMinute);
    // Round steps (1, 2 or 5 times a power of ten) from 0 that reach at least maxValue.
    static std::vector<double> ValueTicks(double maxValue);

    // "0", "45 min", "2 h", "1 h 30".
    static std::string Time(double minutes);
    // "950", "12.5k", "1.2M", "3B".
    static std::string Short(double value);
};

}  // namespace slicefall
