#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace slicefall {

// Copies of one data file with one table or field scaled by each factor of a range, for the lab
// to play side by side. A target is an upgrade table's id (every level's value: "Earnings" on
// every cutter, "SpeedMultiplexer" among the global properties), the same with ".price" (every
// level's coins), or a JSON pointer to a number or to a list or object of numbers
// ("/physics/gravity").
class LabSweep {
  public:
    struct Plan {
        std::string target;
        double from = 1.0;
        double to = 1.0;
        int steps = 1;

        std::vector<double> Factors() const;
    };
    struct Variant {
        std::string label;  // "Earnings x1.5"
        double factor = 1.0;
        std::string json;  // the whole data file
    };

    // "TARGET=FROM:TO:STEPS", factors above 0 and 1 to 100 steps; throws std::invalid_argument
    // with a line saying what is accepted.
    static Plan Parse(std::string_view text);
    // Throws std::invalid_argument naming the target when the file has nothing it names.
    static std::vector<Variant> Make(const std::string& dataFileText, const Plan& plan);
};

}  // namespace slicefall
