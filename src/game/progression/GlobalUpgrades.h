#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "engine/render/ShapeName.h"
#include "game/look/GameShapes.h"
#include "game/progression/ValueRange.h"

namespace slicefall {

// Everything the game looks up by a global upgrade's id. The id and the table's name come from
// the data file; the id is also what the save stores.
struct GlobalUpgrade {
    // What the value does; each effect belongs to one upgrade.
    enum class Effect {
        TimeScale,       // the game's time runs this many times as fast
        EarningsFactor,  // every cut earns this many times its cutter's earnings
        SpawnRate,       // fruit a second the spawn manager aims at, pushed to it
    };

    std::string_view id;
    Effect effect;
    // The play panel's button: its object's name and its picture.
    std::string_view button;
    ShapeName icon;
    // What the game can play with, at every level 0 to 99 and for _maxValue.
    ValueRange range;
    // How much a level is worth to the player bot, against the income it multiplies.
    double botWeight = 1.0;
};

// One row per global upgrade, in the order of the play panel's buttons. A new one is a row here
// and its table in the data file; its effect is read where it acts.
class GlobalUpgrades {
  public:
    using Effect = GlobalUpgrade::Effect;

    static constexpr std::array ALL{
        // With the 2x video boost the top is 8, all the fixed physics steps one frame may take;
        // 0 would stop the game while objects keep coming.
        GlobalUpgrade{"SpeedMultiplexer", Effect::TimeScale, "Speed Multiplier Upgrade",
                      GameShapes::ICON_GAME_SPEED, {0.1f, 4.0f}},
        GlobalUpgrade{"EarningsMultiplexer", Effect::EarningsFactor,
                      "Earnings Multiplier Upgrade", GameShapes::ICON_INCOME_BOOST,
                      {0.1f, 1000.0f}},
        // Below, no fruit to speak of; above, more than the column can cut. More fruit is worth
        // only what the blades have time for.
        GlobalUpgrade{"FruitSpawnRate", Effect::SpawnRate, "Fruit Rate Upgrade",
                      GameShapes::ICON_FRUIT_RATE, {0.1f, 20.0f}, 0.5},
    };

    // The row of that id, or null.
    static constexpr const GlobalUpgrade* Find(std::string_view id) {
        for (const GlobalUpgrade& row : ALL) {
            if (row.id == id) {
                return &row;
            }
        }
        return nullptr;
    }

    static constexpr const GlobalUpgrade& With(Effect effect) {
        for (const GlobalUpgrade& row : ALL) {
            if (row.effect == effect) {
                return row;
            }
        }
        throw std::logic_error("no global upgrade has that effect");
    }

    // Ids and effects each once.
    static constexpr bool Consistent() {
        for (std::size_t i = 0; i < ALL.size(); ++i) {
            for (std::size_t j = i + 1; j < ALL.size(); ++j) {
                if (ALL[i].id == ALL[j].id || ALL[i].effect == ALL[j].effect) {
                    return false;
                }
            }
        }
        return true;
    }
};
static_assert(GlobalUpgrades::Consistent());

}  // namespace slicefall
