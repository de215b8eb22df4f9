/*
 * Builds the game's ad settings from a data file: FromData maps the nodes to fields, and Default
 * loads the file whose path the engine keeps. SetResourcePath has to come before Default.
 */
#include "game/ads/GameSettings.h"

#include "engine/scene/Engine.h"

namespace slicefall {

namespace {

// The values are matched by position, so their order must stay that of the AdUnitIds members.
GameSettings::AdUnitIds ReadAdUnits(const DataFile::Node& node) {
    return {node.String("interstitialId"), node.String("rewardedId")};
}

}  // namespace

GameSettings GameSettings::FromData(const DataFile& data) {
    const DataFile::Node section = data.Root().Object(DEFAULT_NAME);
    const DataFile::Node ads = section.Object("AdsSettings");
    GameSettings settings;
    settings.adsSettings.android = ReadAdUnits(ads.Object("android"));
    settings.adsSettings.ios = ReadAdUnits(ads.Object("ios"));
    const DataFile::Node appIds = section.Object("primaryAppId");
    settings.primaryAppIdAndroid = appIds.String("android");
    settings.primaryAppIdIos = appIds.String("ios");
    settings.fallbackGameId = section.String("fallbackGameId");
    settings.privacyPolicyUrl = section.String("privacyPolicyUrl");
    return settings;
}

namespace {
// A type of its own, because the engine's shared state is looked up by type.
struct ResourcePath {
    std::filesystem::path dataFile;
};
}  // namespace

void GameSettings::SetResourcePath(Engine& engine, std::filesystem::path dataFile) {
    engine.Shared<ResourcePath>().dataFile = std::move(dataFile);
}

// Loads and parses the file on every call, so keep the result rather than calling this repeatedly.
GameSettings GameSettings::Default(Engine& engine) {
    return FromData(DataFile::Load(engine.Shared<ResourcePath>().dataFile));
}

}  // namespace slicefall
