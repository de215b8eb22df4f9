#pragma once

#include <string>
#include <vector>

#include "lab/LabSample.h"

namespace slicefall {

// The samples as CSV: a header of column names, then one row per sample. Each upgrade is a
// column of its own, named as in LabSample ("global.FruitSpawnRate", "cutter0.Speed"); a game
// that has no such upgrade at that minute leaves its cell empty.
class LabCsv {
  public:
    static std::string Text(const std::vector<LabSample>& samples);
};

}  // namespace slicefall
