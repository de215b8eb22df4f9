/*
 * Shows that a global upgrade is made of a row and a data table, by adding a fourth of each to the
 * game's own. One test reads the table without its row and expects the error; the other reads it
 * with the row, builds a manager and a panel with a button for each row, and buys the new upgrade
 * by a click. Both rely on the new entry coming last, at index 3.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/DataFile.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/progression/GlobalUpgrades.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SystemManager.h"
#include "game/progression/UpgradeTableLoader.h"
#include "game/screens/play/GamePlayPanel.h"
#include "game/screens/buttons/MainUpgradeBtn.h"
#include "support/Frame.h"

namespace slicefall {
namespace {

using Json = nlohmann::json;
using testing::kFrame;

const std::filesystem::path GAME_DATA = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

// A fourth global upgrade, as a table author would add one: a row beside the game's three and
// a table in the data. What it does is no matter here.
constexpr GlobalUpgrade kCoinMagnet{"CoinMagnet", GlobalUpgrade::Effect::EarningsFactor,
                                    "Coin Magnet Upgrade", GameShapes::ICON_EARNINGS,
                                    {0.5f, 5.0f}};

std::vector<GlobalUpgrade> RowsWithMagnet() {
    std::vector<GlobalUpgrade> rows(GlobalUpgrades::ALL.begin(), GlobalUpgrades::ALL.end());
    rows.push_back(kCoinMagnet);
    return rows;
}

// The shipped data with the magnet's table, shaped like the game speed's.
DataFile DataWithMagnet() {
    std::ifstream in(GAME_DATA);
    Json data = Json::parse(in);
    // A copy, so the original table stays as it is; the id and name are replaced, and the levels
    // and prices are kept.
    Json magnet = data.at("globalProperties").at(0);
    magnet["id"] = kCoinMagnet.id;
    magnet["name"] = "Coin Magnet";
    data["globalProperties"].push_back(magnet);
    // The name is a label for the parsed text; it comes back at the start of the error message.
    return DataFile::Parse(data.dump(), "magnet.json");
}

TEST(GlobalUpgradeRows, AnIdWithoutItsRowIsRefusedWithTheDataError) {
    const DataFile data = DataWithMagnet();
    try {
        // No rows are passed, so the ids are checked against the game's own three.
        UpgradeTableLoader::ReadGlobalTables(data.Root());
        // Reached if nothing is thrown; without it the test would then pass in silence.
        FAIL() << "read an id the game has no row for";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), R"(magnet.json: globalProperties[3].id "CoinMagnet" is not one )"
                               R"(of SpeedMultiplexer, EarningsMultiplexer, FruitSpawnRate)");
    }
}

// A row and a table are all it takes: the tables are read, the panel shows the new button
// with its level and price, and buying it moves only its own button on.
TEST(GlobalUpgradeRows, ANewRowWithItsTableGetsAButtonThatSells) {
    const std::vector<GlobalUpgrade> rows = RowsWithMagnet();
    const DataFile data = DataWithMagnet();
    std::vector<PropertyAndUpgrade> tables =
        UpgradeTableLoader::ReadGlobalTables(data.Root(), rows);
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[3].id, "CoinMagnet");

    Engine engine;
    const Template system{"System Manager", [&](SceneObject& object) {
                              object.AddBehaviour<SystemManager>().SetPropertiesAndUpgrades(
                                  tables);
                          }};
    engine.Instantiate(system, nullptr, {});
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddBehaviour<Canvas>();
    canvas.AddBehaviour<RectTransform>();
    auto& panel = engine.CreateObject("Play", &canvas.GetTransform()).AddBehaviour<GamePlayPanel>();

    GamePlayPanel::Widgets widgets;
    std::vector<UiText*> subTitles;
    // Buttons are made in row order, so subTitles[i] belongs to rows[i] and the magnet is last.
    // The id stored beside each button tells the panel which upgrade it sells.
    for (const GlobalUpgrade& row : rows) {
        SceneObject& object = engine.CreateObject(std::string(row.button), &canvas.GetTransform());
        object.AddBehaviour<RectTransform>();
        object.AddBehaviour<UiImage>();
        object.AddBehaviour<Button>();
        auto& button = object.AddBehaviour<MainUpgradeBtn>();
        SceneObject& title = engine.CreateObject("Title", &object.GetTransform());
        title.AddBehaviour<RectTransform>();
        SceneObject& subTitle = engine.CreateObject("Sub Title", &object.GetTransform());
        subTitle.AddBehaviour<RectTransform>();
        button.SetTexts(&title.AddBehaviour<UiText>(), &subTitle.AddBehaviour<UiText>());
        subTitles.push_back(subTitle.GetBehaviour<UiText>());
        widgets.upgradeBtns.push_back({std::string(row.id), &button});
    }
    // Taken before widgets is moved into the panel. The button itself belongs to its scene object,
    // so the reference stays good after the move.
    MainUpgradeBtn& magnet = *widgets.upgradeBtns.back().button;
    panel.SetWidgets(std::move(widgets));
    ResourceManager::SetMoney(engine, 1000);
    engine.Step(kFrame);

    EXPECT_EQ(magnet.MViewModel().systemProperty.Id(), "CoinMagnet");
    EXPECT_EQ(magnet.MViewModel().Title(), "Coin Magnet");
    for (const UiText* text : subTitles) {
        EXPECT_EQ(text->Text(), "Level 1");
    }
    // Copied before the click, because the purchase puts the next level's terms on show. The two
    // assertions stop the test if a click could not pay with the 1000 coins.
    const std::int32_t price = magnet.MViewModel().lockDetails.unlockCoins;
    ASSERT_TRUE(magnet.MViewModel().lockDetails.useCoins);
    ASSERT_LE(price, 1000);

    magnet.GetBehaviour<Button>()->ReceiveClick();
    engine.Step(kFrame);
    EXPECT_EQ(ResourceManager::Money(engine), 1000 - price);
    // The manager gives the level on offer, not the one held: 2 means that level 1 was bought.
    EXPECT_EQ(SystemManager::GetUpgradeProperty(engine, "CoinMagnet").Index(), 2);
    EXPECT_EQ(subTitles.back()->Text(), "Level 2");
    // Stops before the last entry, the magnet. Writing i + 1 on the left avoids the unsigned wrap
    // that size() - 1 would have on an empty list.
    for (std::size_t i = 0; i + 1 < subTitles.size(); ++i) {
        EXPECT_EQ(subTitles[i]->Text(), "Level 1") << rows[i].id;
    }
}

}  // namespace
}  // namespace slicefall
