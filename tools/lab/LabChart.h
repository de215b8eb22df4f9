#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "lab/SeriesStats.h"

namespace slicefall {

// One chart of the report, whatever draws it: a median line and its band per series against
// game time.
struct LabChart {
    struct Series {
        std::string label;  // a data file's name, from outside
        Color color;
        std::vector<BandPoint> points;
    };

    std::string title;
    std::string slug;  // for file names: "level", "money", ...
    std::vector<Series> series;

    // The colour of the index-th data file, told apart by colour-blind readers too.
    static Color SeriesColor(std::size_t index) {
        constexpr std::array<Color, 6> kPalette{{{0.0f, 0.45f, 0.70f, 1.0f},
                                                 {0.84f, 0.37f, 0.0f, 1.0f},
                                                 {0.0f, 0.62f, 0.45f, 1.0f},
                                                 {0.80f, 0.47f, 0.65f, 1.0f},
                                                 {0.34f, 0.71f, 0.91f, 1.0f},
                                                 {0.90f, 0.62f, 0.0f, 1.0f}}};
        return kPalette[index % kPalette.size()];
    }

    double MaxMinute() const {
        double max = 0.0;
        for (const Series& s : series) {
            for (const BandPoint& p : s.points) {
                max = std::max(max, static_cast<double>(p.minute));
            }
        }
        return max;
    }
    double MaxValue() const {
        double max = 0.0;
        for (const Series& s : series) {
            for (const BandPoint& p : s.points) {
                max = std::max(max, p.high);
            }
        }
        return max;
    }
};

}  // namespace slicefall
