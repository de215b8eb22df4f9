#pragma once

#include <filesystem>
#include <string>

#include "engine/data/DataFile.h"

namespace slicefall {

class Engine;

// The identifiers the ad networks are started with and the privacy-policy address, read from
// the data file's "GameSettings" section so that none of them is built into the program.
struct GameSettings {
    static constexpr const char* DEFAULT_NAME = "GameSettings";
    struct AdUnitIds {
        std::string interstitialId;
        std::string rewardedId;
    };
    struct PerPlatform {
        AdUnitIds android;
        AdUnitIds ios;
    };

    PerPlatform adsSettings;
    std::string primaryAppIdAndroid;
    std::string primaryAppIdIos;
    std::string fallbackGameId;
    std::string privacyPolicyUrl;

    // Reads the "GameSettings" section of a data file; a missing or mistyped field throws
    // a DataError naming it.
    static GameSettings FromData(const DataFile& data);

    // The settings of the game's resources (the data file set below), read anew each time.
    static GameSettings Default(Engine& engine);
    static void SetResourcePath(Engine& engine, std::filesystem::path dataFile);
};

}  // namespace slicefall
