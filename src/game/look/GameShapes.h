#pragma once

#include <array>

#include "engine/render/ShapeName.h"

namespace slicefall {

class ShapeRegistry;

// The game's own pictures, drawn by name like the basic shapes. The scene builders register
// them, so every engine that builds the game's scenes can draw them; a new look for a cutter is
// one more outline here. A backend with the sprite atlas draws the same names from
// data/art/<name>.svg instead.
class GameShapes {
  public:
    // A circular saw whose teeth lean along the turn.
    static constexpr ShapeName BLADE{"Blade"};
    static constexpr int BLADE_TEETH = 12;
    // A disc with a darker rim.
    static constexpr ShapeName COIN{"Coin"};
    // A hand pointing up with its index finger.
    static constexpr ShapeName HAND{"Hand"};
    // A cutter's track, drawn as a bar, and the blade's hub, drawn as a disc.
    static constexpr ShapeName RAIL{"Rail"};
    static constexpr ShapeName HUB{"Hub"};
    // A drop of juice and the splat a cut leaves, both white skins the item's colour tints.
    static constexpr ShapeName JUICE_DROP{"JuiceDrop"};
    static constexpr ShapeName SPLAT{"Splat"};
    // The picture behind the playfield; without art the clear colour shows.
    static constexpr ShapeName BACKDROP{"Backdrop"};
    // A scrap of confetti.
    static constexpr ShapeName CONFETTI{"Confetti"};
    // The settings' gear: eight teeth around a hole.
    static constexpr ShapeName GEAR{"Gear"};
    // The light of a paid reward: rays around a bright middle.
    static constexpr ShapeName BURST{"Burst"};
    // A tile's fold: "+" opens its upgrade rows, "-" folds them away.
    static constexpr ShapeName FOLD_PLUS{"FoldPlus"};
    static constexpr ShapeName FOLD_MINUS{"FoldMinus"};
    // A settings switch, on and off.
    static constexpr ShapeName SWITCH_ON{"SwitchOn"};
    static constexpr ShapeName SWITCH_OFF{"SwitchOff"};

    // The upgrades' icons: the three of a cutter's tile and the three global ones.
    static constexpr ShapeName ICON_SPEED{"IconSpeed"};
    static constexpr ShapeName ICON_MAX_BALANCE{"IconMaxBalance"};
    static constexpr ShapeName ICON_EARNINGS{"IconEarnings"};
    static constexpr ShapeName ICON_GAME_SPEED{"IconGameSpeed"};
    static constexpr ShapeName ICON_INCOME_BOOST{"IconIncomeBoost"};
    static constexpr ShapeName ICON_FRUIT_RATE{"IconFruitRate"};
    // Every icon: each is drawn the same way until the atlas has its picture.
    static constexpr std::array ICONS{ICON_SPEED,      ICON_MAX_BALANCE,  ICON_EARNINGS,
                                      ICON_GAME_SPEED, ICON_INCOME_BOOST, ICON_FRUIT_RATE};
    // The 2x button's face (nine-sliced) and the light behind it, a white skin.
    static constexpr ShapeName TWO_X_BADGE{"TwoXBadge"};
    static constexpr ShapeName GLOW{"Glow"};
    // The reward tile's present, the mark of a button that plays a video, a locked cutter's lock.
    static constexpr ShapeName GIFT{"Gift"};
    static constexpr ShapeName VIDEO_BADGE{"VideoBadge"};
    static constexpr ShapeName LOCK{"Lock"};
    // The top bar's skin: a white, opaque nine-slice with a rim along its bottom edge.
    static constexpr ShapeName HUD_PANEL{"HudPanel"};
    // The bottom bar's: the same with its rim along the top edge.
    static constexpr ShapeName HUD_PANEL_BOTTOM{"HudPanelBottom"};

    // Every name above, for whoever must know them all (the atlas's check).
    static constexpr std::array ALL{BLADE,
                                    COIN,
                                    HAND,
                                    RAIL,
                                    HUB,
                                    JUICE_DROP,
                                    SPLAT,
                                    BACKDROP,
                                    ICON_SPEED,
                                    ICON_MAX_BALANCE,
                                    ICON_EARNINGS,
                                    ICON_GAME_SPEED,
                                    ICON_INCOME_BOOST,
                                    ICON_FRUIT_RATE,
                                    TWO_X_BADGE,
                                    GLOW,
                                    GIFT,
                                    VIDEO_BADGE,
                                    LOCK,
                                    HUD_PANEL,
                                    HUD_PANEL_BOTTOM,
                                    CONFETTI,
                                    GEAR,
                                    BURST,
                                    FOLD_PLUS,
                                    FOLD_MINUS,
                                    SWITCH_ON,
                                    SWITCH_OFF};

    static void Register(ShapeRegistry& registry);
};

}  // namespace slicefall
