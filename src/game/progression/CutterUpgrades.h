#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "engine/render/ShapeName.h"
#include "game/look/GameShapes.h"
#include "game/progression/ValueRange.h"

namespace slicefall {

// Everything the game looks up by the id of a cutter's property. The id and the table's name
// come from the data file; the id is also what the save stores.
struct CutterUpgrade {
    // What the value does; each effect belongs to one property.
    enum class Effect {
        BladeSpeed,   // world units a second the blade moves along its track
        CutEarnings,  // whole coins a cut adds to the cutter's balance
        BalanceCap,   // whole coins the balance holds before the cutter stops
    };

    std::string_view id;
    Effect effect;
    // The tile's row: its object's name, its picture and its place from the top.
    std::string_view button;
    ShapeName icon;
    std::size_t tileRow = 0;
    // What the game can play with, at every level 0 to 99 and for _maxValue.
    ValueRange range;
    // Whether the tables' scaling tool scales the values as well as the prices.
    bool scaledValues = false;
    // How much a level is worth to the player bot, against the income it multiplies.
    double botWeight = 1.0;
};

// One row per cutter property, in the order the tile refreshes them.
class CutterUpgrades {
  public:
    using Effect = CutterUpgrade::Effect;

    static constexpr std::array ALL{
        // The playfield is about 10 wide.
        CutterUpgrade{"Speed", Effect::BladeSpeed, "Speed Upgrade", GameShapes::ICON_SPEED, 0,
                      {0.1f, 60.0f}, false},
        // A cut or a full balance must fit the 32-bit money with room to spare.
        CutterUpgrade{"Earnings", Effect::CutEarnings, "Earnings Upgrade",
                      GameShapes::ICON_EARNINGS, 2, {1.0f, 100'000'000.0f}, true},
        // A higher maximum pays only while the cutter would be full.
        CutterUpgrade{"MaxBalance", Effect::BalanceCap, "Max Balance Upgrade",
                      GameShapes::ICON_MAX_BALANCE, 1, {1.0f, 1'000'000'000.0f}, true, 0.25},
    };

    // The row of that id, or null.
    static constexpr const CutterUpgrade* Find(std::string_view id) {
        for (const CutterUpgrade& row : ALL) {
            if (row.id == id) {
                return &row;
            }
        }
        return nullptr;
    }

    static constexpr const CutterUpgrade& With(Effect effect) {
        for (const CutterUpgrade& row : ALL) {
            if (row.effect == effect) {
                return row;
            }
        }
        throw std::logic_error("no cutter property has that effect");
    }

    // Ids and effects each once; the tile rows numbered from 0 without a gap.
    static constexpr bool Consistent() {
        for (std::size_t i = 0; i < ALL.size(); ++i) {
            if (ALL[i].tileRow >= ALL.size()) {
                return false;
            }
            for (std::size_t j = i + 1; j < ALL.size(); ++j) {
                if (ALL[i].id == ALL[j].id || ALL[i].effect == ALL[j].effect ||
                    ALL[i].tileRow == ALL[j].tileRow) {
                    return false;
                }
            }
        }
        return true;
    }
};
static_assert(CutterUpgrades::Consistent());

}  // namespace slicefall
