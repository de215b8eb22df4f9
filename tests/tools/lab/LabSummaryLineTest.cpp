/*
 * Checks the one-line summary of a lab run against whole expected sentences. Each case lists the
 * minutes at which its games complete their levels. AddGame turns them into minute-by-minute
 * samples, and the combined samples go to LabSummaryLine::Text with the game count, the hours and
 * the elapsed seconds.
 */
#include "lab/LabSummaryLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slicefall {
namespace {

// Samples of one game that completes level i at minute reachedAt[i - 1].
void AddGame(std::vector<LabSample>& samples, std::uint64_t seed, const std::vector<int>& reachedAt,
             int minutes) {
    for (int minute = 0; minute <= minutes; ++minute) {
        LabSample sample;
        sample.dataFile = "game.json";
        sample.seed = seed;
        sample.minute = minute;
        for (const int at : reachedAt) {
            // Each minute already reached adds one, so {10, 70, 72} gives level 1 at minute 69 and
            // level 3 from minute 72 on; an empty list stays at level 0.
            sample.completedLevel += minute >= at ? 1 : 0;
        }
        samples.push_back(sample);
    }
}

TEST(LabSummaryLine, QuotesTheHighestLevelHalfTheGamesReached) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> games;  // per game, the minute of each level
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"level 3 by two of four games; the band's top end never reached",
         {{10, 70, 72}, {12, 80, 131}, {11, 90}, {14}},
         "4 games \u00d7 4 h in 38 s: level 3 at 2 h 11 min median (1 h 12\u2013not reached)"},
        {"one game alone",
         {{5, 65}},
         "1 game \u00d7 4 h in 38 s: level 2 at 1 h 5 min median "
         "(1 h 05\u20131 h 05)"},
        {"fewer than half at level 1",
         {{30}, {}, {}},
         "3 games \u00d7 4 h in 38 s: no level completed by half the games"},
    };
    for (const Case& c : cases) {
        std::vector<LabSample> samples;
        for (std::size_t g = 0; g < c.games.size(); ++g) {
            // Distinct seeds keep the games apart, and 240 minutes match the 4.0 hours passed
            // below.
            AddGame(samples, g + 1, c.games[g], 240);
        }
        EXPECT_EQ(LabSummaryLine::Text(samples, static_cast<int>(c.games.size()), 4.0, 38.2),
                  c.expected)
            << c.what;
    }
}

}  // namespace
}  // namespace slicefall
