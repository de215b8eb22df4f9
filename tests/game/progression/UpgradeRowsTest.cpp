#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/look/GameShapes.h"
#include "game/progression/CutterUpgrades.h"
#include "game/progression/GlobalUpgrades.h"

namespace slicefall {
namespace {

using Json = nlohmann::json;

const std::filesystem::path GAME_DATA = std::filesystem::path(SLICEFALL_DATA_DIR) / "game.json";

std::multiset<std::string> TableIds(const Json& tables) {
    std::multiset<std::string> ids;
    for (const Json& table : tables) {
        ids.insert(table.at("id").get<std::string>());
    }
    return ids;
}

template <class Rows>
std::multiset<std::string> RowIds(const Rows& rows) {
    std::multiset<std::string> ids;
    for (const auto& row : rows) {
        ids.emplace(row.id);
    }
    return ids;
}

TEST(UpgradeRows, EveryTableInTheDataHasItsRowAndEveryRowItsTable) {
    std::ifstream in(GAME_DATA);
    const Json data = Json::parse(in);
    EXPECT_EQ(TableIds(data.at("globalProperties")), RowIds(GlobalUpgrades::ALL));
    ASSERT_FALSE(data.at("cutters").empty());
    for (const Json& cutter : data.at("cutters")) {
        EXPECT_EQ(TableIds(cutter.at("properties")), RowIds(CutterUpgrades::ALL))
            << "cutter " << cutter.at("_index");
    }
}

// A row's picture must be one the game draws (and the atlas holds), and its button's name must
// be its own: buttons are found by name.
TEST(UpgradeRows, EachRowDrawsAGamePictureAndNamesAButtonOfItsOwn) {
    std::set<std::string_view> buttons;
    const auto check = [&](std::string_view id, std::string_view button, ShapeName icon,
                           ValueRange range) {
        SCOPED_TRACE(std::string(id));
        EXPECT_NE(std::find(GameShapes::ALL.begin(), GameShapes::ALL.end(), icon),
                  GameShapes::ALL.end());
        EXPECT_TRUE(buttons.insert(button).second);
        // A range with nothing in it would refuse every table.
        EXPECT_LT(range.min, range.max);
    };
    for (const GlobalUpgrade& row : GlobalUpgrades::ALL) {
        check(row.id, row.button, row.icon, row.range);
    }
    for (const CutterUpgrade& row : CutterUpgrades::ALL) {
        check(row.id, row.button, row.icon, row.range);
    }
}

// The owners read their values by effect: an effect without its row would throw at the first
// frame.
TEST(UpgradeRows, EveryEffectHasItsRow) {
    using G = GlobalUpgrade::Effect;
    for (const G effect : {G::TimeScale, G::EarningsFactor, G::SpawnRate}) {
        EXPECT_EQ(GlobalUpgrades::With(effect).effect, effect);
    }
    using C = CutterUpgrade::Effect;
    for (const C effect : {C::BladeSpeed, C::CutEarnings, C::BalanceCap}) {
        EXPECT_EQ(CutterUpgrades::With(effect).effect, effect);
    }
    EXPECT_EQ(GlobalUpgrades::Find("Speed"), nullptr);
    EXPECT_EQ(CutterUpgrades::Find("SpeedMultiplexer"), nullptr);
}

}  // namespace
}  // namespace slicefall
