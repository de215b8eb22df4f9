#pragma once

#include <filesystem>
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
    // The whole self-contained HTML page for the samples of every game of every data file.
    static std::string Html(const std::vector<LabSample>& samples);
    // The same plots as PNG files in folder (one per chart), drawn by the game's own
    // offscreen renderer; returns the files written.
    static std::vector<std::filesystem::path> Png(const std::vector<LabSample>& samples,
                                                  const std::filesystem::path& folder,
                                                  const std::string& fontPath);
};

}  // namespace slicefall
