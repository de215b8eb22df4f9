/*
 * Picks tick positions and label texts for both plotters. A step is the first in a rising row of
 * round numbers that fits the range into kMaxTicks intervals, and Steps then lays ticks from 0
 * until one reaches the maximum. The last tick is above 0 even for an empty chart, which matters
 * because the plotters divide by it.
 */
#include "lab/PlotAxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace slicefall {

namespace {

// Counts intervals, so with the tick at 0 there can be nine ticks.
constexpr int kMaxTicks = 8;

std::string Trimmed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string out = text;
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) {
        out.resize(out.size() - 2);
    }
    return out;
}

std::vector<double> Steps(double step, double max) {
    std::vector<double> ticks;
    // Multiplies instead of adding up, so rounding errors don't pile up. The step must be positive
    // or the loop would not end.
    for (int i = 0; ticks.empty() || ticks.back() < max; ++i) {
        ticks.push_back(step * i);
    }
    return ticks;
}

}  // namespace

std::vector<double> PlotAxes::TimeTicks(double maxMinute) {
    static constexpr std::array<double, 14> kSteps{1,   2,   5,   10,  15,  30,   60,
                                                   120, 180, 240, 360, 720, 1440, 2880};
    double step = kSteps.back();
    for (const double candidate : kSteps) {
        // 240 minutes give 240 / 30 = 8, so the step is 30; 15 would need 16 intervals.
        if (maxMinute / candidate <= kMaxTicks) {
            step = candidate;
            break;
        }
    }
    return Steps(step, std::max(maxMinute, 1.0));
}

std::vector<double> PlotAxes::ValueTicks(double maxValue) {
    // Written as a negation so that NaN ends up here too.
    if (!(maxValue > 0.0)) {
        return {0.0, 1.0};
    }
    // For 950, 950 / 8 is about 119 and the power is 100. Factor 1 gives 9.5 intervals, too many;
    // factor 2 gives 4.75, so ticks run 0, 200, ... 1000.
    const double power = std::pow(10.0, std::floor(std::log10(maxValue / kMaxTicks)));
    double step = power * 10;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (maxValue / (power * factor) <= kMaxTicks) {
            step = power * factor;
            break;
        }
    }
    // Counts have whole ticks.
    return Steps(std::max(step, 1.0), maxValue);
}

std::string PlotAxes::Time(double minutes) {
    // Rounded before it is split, so 59.6 minutes read "1 h" and not "60 min".
    const long total = std::lround(minutes);
    const long hours = total / 60;
    const long rest = total % 60;
    if (hours == 0) {
        return total == 0 ? "0" : std::to_string(rest) + " min";
    }
    if (rest == 0) {
        return std::to_string(hours) + " h";
    }
    return std::to_string(hours) + " h " + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string PlotAxes::Short(double value) {
    const double size = std::fabs(value);
    if (size >= 1e9) {
        return Trimmed(value / 1e9) + "B";
    }
    if (size >= 1e6) {
        return Trimmed(value / 1e6) + "M";
    }
    if (size >= 1e3) {
        return Trimmed(value / 1e3) + "k";
    }
    return Trimmed(value);
}

}  // namespace slicefall
