#pragma once

namespace slicefall {

// The names of the game's sounds in the data file's "sounds" section.
struct GameSounds {
    static constexpr const char* CUT = "cut";
    static constexpr const char* COLLECT = "collect";
    static constexpr const char* COINS_LANDING = "coinsLanding";
    static constexpr const char* UPGRADE = "upgrade";
    static constexpr const char* REFUSED = "refused";
    static constexpr const char* LEVEL_COMPLETE = "levelComplete";
    static constexpr const char* REWARD = "reward";
    static constexpr const char* TAP = "tap";
    // Every name above and the music; start-up refuses a data file without one of them.
    static constexpr const char* ALL[] = {
        CUT, COLLECT, COINS_LANDING, UPGRADE, REFUSED, LEVEL_COMPLETE, REWARD, TAP, "music"};
};

}  // namespace slicefall
