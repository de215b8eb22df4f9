#pragma once

#include <string>
#include <vector>

#include "lab/LabSample.h"

namespace slicefall {

// The lab's closing line for the games of one data file: how many games of how long took how
// long, and when they reached the highest level at least half of them reached, as the median
// and the 10-90 % band over games, e.g.
// "16 games × 4 h in 38 s: level 10 at 1 h 12 min median (0 h 58–1 h 31)".
class LabSummaryLine {
  public:
    // `samples` are those of the data file's games, `games` how many there were.
    static std::string Text(const std::vector<LabSample>& samples, int games, double hours,
                            double wallSeconds);
    // Minutes as "1 h 12 min", or "0 h 58" where a band's ends are shown.
    static std::string Minutes(int minutes, bool withUnit);
};

}  // namespace slicefall
