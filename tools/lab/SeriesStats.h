#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "lab/LabSample.h"

namespace slicefall {

// The spread over seeds of one value at one game-minute.
struct BandPoint {
    int minute = 0;
    double low = 0.0;     // 10th percentile
    double median = 0.0;  // 50th
    double high = 0.0;    // 90th
};

// Medians and 10-90 % bands over the seeds of one data file's samples.
class SeriesStats {
  public:
    // The q-quantile (0..1) of values, interpolated between the nearest ranks; empty gives 0.
    static double Quantile(std::vector<double> values, double q);
    static BandPoint Band(int minute, const std::vector<double>& values);

    // One point per minute any seed reached, over the seeds that reached it.
    static std::vector<BandPoint> PerMinute(const std::vector<const LabSample*>& samples,
                                            const std::function<double(const LabSample&)>& value);

    struct Reach {
        int seedsReached = 0;
        int seeds = 0;
        BandPoint minutes;  // over the seeds that reached it; minute unused
    };
    // Game time, or the player's own (see LabSample::playedSeconds).
    enum class Clock { Game, Played };
    // When each seed first completed `level`, in minutes of that clock.
    static Reach TimeToLevel(const std::vector<const LabSample*>& samples, int level,
                             Clock clock = Clock::Game);

    // Each seed's last sample.
    static std::vector<const LabSample*> LastOfEachSeed(
        const std::vector<const LabSample*>& samples);
};

}  // namespace slicefall
