/*
 * Turns the samples of one data file into a single sentence about the highest level that at least
 * half the games completed. Text first notes when each game reached each level, then climbs the
 * levels until too few games are left, and last takes quantiles of the times for the level it
 * stopped at. Games that didn't get there stay in the count as an infinitely late time, so they
 * push the quantiles up instead of dropping out.
 */
#include "lab/LabSummaryLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

namespace slicefall {

namespace {

// Larger than any real time, so such games sort to the end.
constexpr int kNotReached = std::numeric_limits<int>::max();

// The value at `fraction` of the sorted times by nearest rank: never one between two games.
int Quantile(const std::vector<int>& sorted, double fraction) {
    // For 16 games the median is rank 8, and the 10 and 90 % ends are ranks 2 and 15. `sorted`
    // must not be empty.
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

std::string Shown(int minutes, bool withUnit) {
    return minutes == kNotReached ? std::string("not reached")
                                  : LabSummaryLine::Minutes(minutes, withUnit);
}

}  // namespace

std::string LabSummaryLine::Minutes(int minutes, bool withUnit) {
    std::ostringstream out;
    out << minutes / 60 << " h ";
    if (withUnit) {
        out << minutes % 60 << " min";
    } else {
        // Pads to two digits, so 65 minutes read "1 h 05".
        out.width(2);
        out.fill('0');
        out << minutes % 60;
    }
    return out.str();
}

std::string LabSummaryLine::Text(const std::vector<LabSample>& samples, int games, double hours,
                                 double wallSeconds) {
    // Each game's first minute at each level it completed.
    std::map<std::pair<std::string, std::uint64_t>, std::map<int, int>> reached;
    for (const LabSample& sample : samples) {
        std::map<int, int>& levels = reached[{sample.dataFile, sample.seed}];
        for (int level = 1; level <= sample.completedLevel; ++level) {
            // emplace keeps the first entry, so a game's samples must come in order of minute. A
            // game that goes from level 2 to 4 between samples gets the same minute for 3 and 4.
            levels.emplace(level, sample.minute);
        }
    }
    std::ostringstream out;
    out << games << (games == 1 ? " game" : " games") << " \u00d7 " << hours << " h in "
        << static_cast<long long>(std::lround(wallSeconds)) << " s: ";
    int quoted = 0;
    for (int level = 1;; ++level) {
        const auto count = std::count_if(reached.begin(), reached.end(), [&](const auto& game) {
            return game.second.count(level) > 0;
        });
        // Of 5 games, 3 must have reached the level. The loop ends because the count drops to 0
        // above the highest level, and the test for no games covers the case where 0 < 0 would not
        // stop it.
        if (games == 0 || 2 * count < games) {
            break;
        }
        quoted = level;
    }
    if (quoted == 0) {
        out << "no level completed by half the games";
        return out.str();
    }
    // With 10 of 16 games there, the median is a real time while the 90 % end reads "not reached".
    std::vector<int> times(static_cast<std::size_t>(games), kNotReached);
    std::size_t i = 0;
    for (const auto& [game, levels] : reached) {
        if (const auto at = levels.find(quoted); at != levels.end() && i < times.size()) {
            times[i] = at->second;
        }
        ++i;
    }
    std::sort(times.begin(), times.end());
    out << "level " << quoted << " at " << Shown(Quantile(times, 0.5), true) << " median ("
        << Shown(Quantile(times, 0.1), false) << "\u2013" << Shown(Quantile(times, 0.9), false)
        << ")";
    return out.str();
}

}  // namespace slicefall
