#pragma once

#include <string>
#include <vector>

#include "lab/LabSample.h"

namespace slicefall {

// A small hand-made run: two data files, three seeds each, minutes 0 to 29. Seed s of the
// first file levels up every 5·s minutes and earns 100·s a minute; the second file runs half as
// fast. The second file's name is written to trip up HTML.
inline const std::string kPlainFile = "data/game.json";
inline const std::string kTrickyFile = "scaled <b>&\"x\".json";

inline std::vector<LabSample> SyntheticSamples() {
    std::vector<LabSample> samples;
    for (const std::string& file : {kPlainFile, kTrickyFile}) {
        const int slow = file == kPlainFile ? 1 : 2;
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            const int s = static_cast<int>(seed);
            for (int minute = 0; minute < 30; ++minute) {
                LabSample sample;
                sample.dataFile = file;
                sample.seed = seed;
                sample.minute = minute;
                sample.money = 1000 + 100 * s * minute / slow;
                sample.completedLevel = minute / (5 * s * slow);
                sample.levelProgress = (minute % (5 * s * slow)) / (5.0 * s * slow);
                sample.cuttersUnlocked = 1 + sample.completedLevel / 2;
                sample.upgradeLevels["global.SpeedMultiplexer"] = minute / (3 * s);
                sample.upgradeLevels["cutter0.Speed"] = minute / 2;
                samples.push_back(sample);
            }
        }
    }
    return samples;
}

}  // namespace slicefall
