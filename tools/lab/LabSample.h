#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace slicefall {

// One game of the balance lab, seen at one game-minute.
struct LabSample {
    std::string dataFile;  // as given on the command line, or a sweep's variant
    std::string policy;    // how the bot played, as `--policy` names it
    std::uint64_t seed = 0;
    int minute = 0;  // game-minutes since the start; a casual player's time away counts too
    std::int64_t money = 0;
    int completedLevel = 0;
    double levelProgress = 0.0;
    int cuttersUnlocked = 0;
    // "global.<property id>" and "cutter<index>.<property name>", e.g. "cutter0.Speed".
    std::map<std::string, int> upgradeLevels;
    std::int64_t spentOnCutterUpgrades = 0;
    std::int64_t spentOnGlobalUpgrades = 0;
    int videosWatched = 0;
    std::int64_t fruitLaunched = 0;
    std::int64_t fruitCut = 0;
    // The player's own time so far, in seconds: frames of 1/60 s, and a casual player's time
    // away. Speed upgrades make game time run ahead of it.
    double playedSeconds = 0.0;
};

}  // namespace slicefall
