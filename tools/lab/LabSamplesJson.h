#pragma once

#include <string>
#include <vector>

#include "lab/LabSample.h"

namespace slicefall {

// Samples as JSON text and back, exactly: what one process of a run under MPI sends the first.
class LabSamplesJson {
  public:
    static std::string Write(const std::vector<LabSample>& samples);
    // Throws on text that Write did not make.
    static std::vector<LabSample> Read(const std::string& text);
};

}  // namespace slicefall
