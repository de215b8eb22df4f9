/*
 * Condenses samples of many seeds into medians and 10-90 % bands. PerMinute and TimeToLevel gather
 * one value per sample or seed and hand them to Band, which asks Quantile for the three points.
 * Games are told apart by seed alone, so samples should come from one data file and one policy;
 * otherwise games with equal seeds merge.
 */
#include "lab/SeriesStats.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace slicefall {

double SeriesStats::Quantile(std::vector<double> values, double q) {
    // Has to come first, since size() - 1 would wrap around on an empty list.
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // Interpolates between neighbours: for 10, 20, 30, 40 and q 0.5 the rank is 1.5, halfway
    // between 20 and 30, so 25. At q 1 the rank is the last index, and the min below keeps above
    // inside the list.
    const double rank = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double t = rank - static_cast<double>(below);
    return values[below] + t * (values[above] - values[below]);
}

BandPoint SeriesStats::Band(int minute, const std::vector<double>& values) {
    return {minute, Quantile(values, 0.1), Quantile(values, 0.5), Quantile(values, 0.9)};
}

std::vector<BandPoint> SeriesStats::PerMinute(
    const std::vector<const LabSample*>& samples,
    const std::function<double(const LabSample&)>& value) {
    // The ordered map yields the points by rising minute; a minute without samples gets no point.
    std::map<int, std::vector<double>> byMinute;
    for (const LabSample* sample : samples) {
        byMinute[sample->minute].push_back(value(*sample));
    }
    std::vector<BandPoint> points;
    points.reserve(byMinute.size());
    for (const auto& [minute, values] : byMinute) {
        points.push_back(Band(minute, values));
    }
    return points;
}

SeriesStats::Reach SeriesStats::TimeToLevel(const std::vector<const LabSample*>& samples,
                                            int level, Clock clock) {
    std::map<std::uint64_t, std::optional<double>> first;
    for (const LabSample* sample : samples) {
        // Creates the entry even if the level is never reached, so the seed still counts in
        // reach.seeds.
        std::optional<double>& seen = first[sample->seed];
        const double at =
            clock == Clock::Game ? sample->minute : sample->playedSeconds / 60.0;
        if (sample->completedLevel >= level && (!seen || at < *seen)) {
            seen = at;
        }
    }
    std::vector<double> minutes;
    for (const auto& [seed, minute] : first) {
        if (minute) {
            minutes.push_back(*minute);
        }
    }
    Reach reach;
    reach.seeds = static_cast<int>(first.size());
    reach.seedsReached = static_cast<int>(minutes.size());
    // Covers only the seeds that got there: with times 60 and 80 out of three seeds, the median is
    // 70. If none did, the band is all zeros, and seedsReached tells that apart from a real time
    // of 0.
    reach.minutes = Band(0, minutes);
    return reach;
}

std::vector<const LabSample*> SeriesStats::LastOfEachSeed(
    const std::vector<const LabSample*>& samples) {
    std::map<std::uint64_t, const LabSample*> last;
    for (const LabSample* sample : samples) {
        const LabSample*& kept = last[sample->seed];
        // Samples may come in any order; on equal minutes the earlier one in the list stays.
        if (kept == nullptr || sample->minute > kept->minute) {
            kept = sample;
        }
    }
    std::vector<const LabSample*> out;
    for (const auto& [seed, sample] : last) {
        out.push_back(sample);
    }
    return out;
}

}  // namespace slicefall
