/*
 * Checks GameSettings from two sides: the shipped data file must fill in the ad and app
 * identifiers, and a broken document must fail with an error that tells where the field is
 * missing.
 */
#include <gtest/gtest.h>

#include "ads/GameSettings.h"
#include "ads/UrlOpener.h"

namespace slicefall {
namespace {

TEST(GameSettingsTest, TheDataFileHoldsEveryAdIdentifierAndAWebPrivacyPage) {
    const GameSettings settings =
        GameSettings::FromData(DataFile::Load(SLICEFALL_DATA_DIR "/game.json"));
    for (const std::string* id :
         {&settings.adsSettings.android.interstitialId, &settings.adsSettings.android.rewardedId,
          &settings.adsSettings.ios.interstitialId, &settings.adsSettings.ios.rewardedId,
          &settings.primaryAppIdAndroid, &settings.primaryAppIdIos, &settings.fallbackGameId}) {
        EXPECT_FALSE(id->empty());
    }
    // Equal values would mean one platform's identifier had been copied to the other.
    EXPECT_NE(settings.adsSettings.android.rewardedId, settings.adsSettings.ios.rewardedId);
    EXPECT_TRUE(UrlOpener::IsWebAddress(settings.privacyPolicyUrl));
}

TEST(GameSettingsTest, AMissingFieldIsReportedWithItsPath) {
    // Only the ios block lacks rewardedId. The android block has one, so the message must name the
    // platform as well as the field.
    const DataFile data = DataFile::Parse(R"({"GameSettings": {"AdsSettings": {
        "android": {"interstitialId": "a", "rewardedId": "b"},
        "ios": {"interstitialId": "c"}}}})",
                                          "test.json");
    try {
        GameSettings::FromData(data);
        // Reached only when nothing was thrown; FAIL records the failure and returns from the
        // test.
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("rewardedId"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ios"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace slicefall
