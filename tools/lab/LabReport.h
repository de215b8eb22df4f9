#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lab/LabSample.h"

namespace slicefall {

// What the balance lab shows of its samples: per data file the curves of level, money and
// cutters over game time (median and the 10-90 % band over seeds), the time to each level and
// the upgrades bought by the end; with two or more data files, their curves on the same axes
// and the difference in time to each level.
class LabReport {
  public:
    // A sweep's variants (their data-file names, in the order of their factors), for a table
    // and a plot of the time to each chosen level against the factor.
    struct Sweep {
        std::string target;
        std::vector<std::string> variants;
        std::vector<std::string> factors;  // as the axis shows them: "x0.5"
        std::vector<int> levels;
    };

    // The whole self-contained HTML page for the samples of every game of every data file.
    static std::string Html(const std::vector<LabSample>& samples,
                            const std::optional<Sweep>& sweep = std::nullopt);
    // The same plots as PNG files in folder (one per chart), the page's SVG drawn by
    // rsvg-convert; returns the files written.
    static std::vector<std::filesystem::path> Png(const std::vector<LabSample>& samples,
                                                  const std::filesystem::path& folder);
};

}  // namespace slicefall
