#pragma once

#include "engine/data/DataFile.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace slicefall {

// The screens' look from the data file's "screens" section: sizes in canvas units of the
// 1080 x 1920 reference, font sizes, durations and the palette.
struct ScreenLayout {
    struct Palette {
        Color text, darkText, panel, window, button, buttonDisabled, collect, video, coin, glow,
            dim, sliderBack, sliderFill;
    };
    struct FontSizes {
        float small = 0, medium = 0, large = 0, title = 0;
    };

    Palette palette;
    FontSizes fonts;
    // The money counter across the top.
    float counterTop = 0, counterHeight = 0, counterFontSize = 0;
    // The 2x earnings button at the top right, the reward tile at the top left.
    float topBarTop = 0, topBarSide = 0;
    Vector2 twoXSize, rewardTileSize;
    // The level caption with the progress slider, or the level-complete button in their place.
    float levelTop = 0, levelCaptionHeight = 0;
    Vector2 sliderSize, completeButtonSize;
    // A cutter's tile: the collect button above the track, the upgrade rows below it.
    float tileWidth = 0, tileCollectHeight = 0, tileRowHeight = 0, tileExpandSize = 0, tileGap = 0;
    // Below the top bar's widgets and above the bottom bar's, before the playfield starts.
    float barPadding = 0;
    // The global upgrades along the bottom.
    float upgradesBottom = 0, upgradesSpacing = 0;
    Vector2 upgradeButtonSize;
    // Pop-ups: centred windows over a dimmed screen.
    Vector2 popUpSize, popUpButtonSize;
    float popUpShowSeconds = 0, popUpHideSeconds = 0;
    float flyingCoinSize = 0;
    float moneyBurstSize = 0, moneyBurstDuration = 0;
    float pulseScale = 0, pulsePeriod = 0;
    // The tutorial's message box (centred across, this far up), hand and arrow, and the
    // consent question's window.
    Vector2 tutorialPanelSize, handSize, arrowSize, consentSize;
    float tutorialPanelBottom = 0, handPressedScale = 0, sweepsPerSecond = 0;
    // Floating money text and tap burst.
    float moneyEffectFontSize = 0, moneyEffectRise = 0, moneyEffectDuration = 0;
    float tapBurstSize = 0, tapBurstDuration = 0;
    // The settings: the gear in the top bar's lower-left corner, the panel it opens.
    float gearSize = 0;
    Vector2 settingsSize;

    // Every size and duration must be above zero; a bad field throws a DataError naming it.
    static ScreenLayout Read(const DataFile::Node& root);
};

}  // namespace slicefall
