/*
 * Checks how the game's settings are read: the shipped file must be complete, a missing field must
 * produce an error that locates it, and the defaults must follow changes to the file. The first
 * two tests parse data directly, while the last one points an engine at a temporary copy that it
 * can edit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/UrlOpener.h"
#include "engine/scene/Engine.h"
#include "game/ads/GameSettings.h"

namespace slicefall {
namespace {

TEST(GameSettingsTest, TheDataFileHoldsEveryAdIdentifierAndAWebPrivacyPage) {
    const GameSettings settings =
        GameSettings::FromData(DataFile::Load(SLICEFALL_DATA_DIR "/game.json"));
    // Pointers into the settings let one loop check all seven identifiers without copying the
    // strings.
    for (const std::string* id :
         {&settings.adsSettings.android.interstitialId, &settings.adsSettings.android.rewardedId,
          &settings.adsSettings.ios.interstitialId, &settings.adsSettings.ios.rewardedId,
          &settings.primaryAppIdAndroid, &settings.primaryAppIdIos, &settings.fallbackGameId}) {
        EXPECT_FALSE(id->empty());
    }
    EXPECT_NE(settings.adsSettings.android.rewardedId, settings.adsSettings.ios.rewardedId);
    EXPECT_TRUE(UrlOpener::IsWebAddress(settings.privacyPolicyUrl));
}

TEST(GameSettingsTest, AMissingFieldIsReportedWithItsPath) {
    // Only the ios block lacks rewardedId. The field name alone would fit both platforms, so the
    // message has to name the platform as well.
    const DataFile data = DataFile::Parse(R"({"GameSettings": {"AdsSettings": {
        "android": {"interstitialId": "a", "rewardedId": "b"},
        "ios": {"interstitialId": "c"}}}})",
                                          "test.json");
    try {
        GameSettings::FromData(data);
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("rewardedId"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ios"), std::string::npos) << e.what();
    }
}

// Each read goes back to the file, so an edited file shows at the next read.
TEST(GameSettingsTest, TheDefaultsAreReadFromTheResourcesAnewEachTime) {
    Engine engine;
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() /
        ("slicefall-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ".json");
    std::ifstream shipped(SLICEFALL_DATA_DIR "/game.json");
    std::string text{std::istreambuf_iterator<char>(shipped), {}};
    // The unnamed stream closes at the end of the statement, which writes the text out before the
    // settings are read.
    std::ofstream(copy) << text;
    GameSettings::SetResourcePath(engine, copy);
    const GameSettings first = GameSettings::Default(engine);
    const std::string id = first.fallbackGameId;
    // Searching with the quotes finds the id as a whole value: abc would not match inside "xabc".
    // Adding one to the position then skips the opening quote, so both quotes survive the
    // replacement.
    const std::size_t at = text.find('"' + id + '"');
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 1, id.size(), "edited");
    std::ofstream(copy, std::ios::trunc) << text;
    EXPECT_EQ(GameSettings::Default(engine).fallbackGameId, "edited");
    std::filesystem::remove(copy);
}

}  // namespace
}  // namespace slicefall
