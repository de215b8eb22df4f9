/*
 * Fills a ScreenLayout from the "screens" object of the data file, one group of fields after
 * another. The helpers at the top set the limits: sizes and fonts from 1 to kMaxPixels, margins
 * from 0, durations and scales above 0. A value out of range fails at its own field, so builders
 * can use the result without checking it again. Nothing compares fields with each other, for
 * example whether a pop-up's buttons fit in its window.
 */
#include "game/startup/screens/ScreenLayout.h"

#include "game/playfield/fruit/FruitData.h"

namespace slicefall {

namespace {

// Canvas units of the 1080 x 1920 screen the layout is drawn for: a size or an offset beyond
// twice its height is a mistake, and a font that size would not fit in memory.
constexpr float kMaxPixels = 4000.0f;

// For durations, scales and rates, which have no upper limit here.
float Positive(const DataFile::Node& node, const char* field) {
    const float value = node.Float(field);
    // Written as "not above" rather than "at most", so that NaN, for which every such comparison
    // is false, is refused too.
    if (!(value > 0.0f)) {
        node[field].Fail("must be above 0");
    }
    return value;
}

// A size in canvas units: at least one.
float Pixels(const DataFile::Node& node, const char* field) {
    return node.FloatIn(field, 1.0f, kMaxPixels);
}

// For margins and gaps, where 0 is a fair value and means touching the edge or the neighbour.
float NotNegative(const DataFile::Node& node, const char* field) {
    return node.FloatIn(field, 0.0f, kMaxPixels);
}

// Both width and height must keep to the limits of Pixels, so neither can be 0 and code that
// divides by a size, as ScreenKit::Decoration does, has a usable divisor.
Vector2 Size(const DataFile::Node& node, const char* field) {
    return FruitData::ReadVector2In(node[field], 1.0f, kMaxPixels);
}

}  // namespace

ScreenLayout ScreenLayout::Read(const DataFile::Node& root) {
    const DataFile::Node node = root.Object("screens");
    ScreenLayout layout;

    const DataFile::Node colors = node.Object("palette");
    Palette& palette = layout.palette;
    // Pairs each name in the data file with the field it fills. A new colour needs a field in
    // Palette and a row here; without the row it would keep its default and the file's value would
    // go unread.
    const struct {
        const char* name;
        Color* color;
    } entries[] = {{"text", &palette.text},
                   {"darkText", &palette.darkText},
                   {"panel", &palette.panel},
                   {"window", &palette.window},
                   {"button", &palette.button},
                   {"buttonDisabled", &palette.buttonDisabled},
                   {"collect", &palette.collect},
                   {"video", &palette.video},
                   {"coin", &palette.coin},
                   {"glow", &palette.glow},
                   {"dim", &palette.dim},
                   {"sliderBack", &palette.sliderBack},
                   {"sliderFill", &palette.sliderFill}};
    for (const auto& entry : entries) {
        *entry.color = FruitData::ReadColor(colors[entry.name]);
    }

    const DataFile::Node fonts = node.Object("fontSizes");
    // The values go in by position, so their order must be that of FontSizes: small, medium,
    // large, title. Swapping two would still compile.
    layout.fonts = {Pixels(fonts, "small"), Pixels(fonts, "medium"), Pixels(fonts, "large"),
                    Pixels(fonts, "title")};

    const DataFile::Node counter = node.Object("moneyCounter");
    layout.counterTop = NotNegative(counter, "top");
    layout.counterHeight = Pixels(counter, "height");
    layout.counterFontSize = Pixels(counter, "fontSize");

    const DataFile::Node top = node.Object("topBar");
    layout.topBarTop = NotNegative(top, "top");
    layout.topBarSide = NotNegative(top, "side");
    layout.twoXSize = Size(top, "twoXSize");
    layout.rewardTileSize = Size(top, "rewardTileSize");

    const DataFile::Node level = node.Object("levelDisplay");
    layout.levelTop = NotNegative(level, "top");
    layout.levelCaptionHeight = Pixels(level, "captionHeight");
    layout.sliderSize = Size(level, "sliderSize");
    layout.completeButtonSize = Size(level, "completeButtonSize");

    const DataFile::Node tile = node.Object("cutterTile");
    layout.tileWidth = Pixels(tile, "width");
    layout.tileCollectHeight = Pixels(tile, "collectHeight");
    layout.tileRowHeight = Pixels(tile, "rowHeight");
    layout.tileExpandSize = Pixels(tile, "expandSize");
    layout.tileGap = NotNegative(tile, "gap");

    // Read from "screens" itself, not from a group, as are flyingCoinSize and consentSize further
    // down.
    layout.barPadding = NotNegative(node, "barPadding");

    const DataFile::Node upgrades = node.Object("globalUpgrades");
    layout.upgradesBottom = NotNegative(upgrades, "bottom");
    layout.upgradesSpacing = NotNegative(upgrades, "spacing");
    layout.upgradeButtonSize = Size(upgrades, "buttonSize");

    const DataFile::Node popUp = node.Object("popUp");
    layout.popUpSize = Size(popUp, "size");
    layout.popUpButtonSize = Size(popUp, "buttonSize");
    // Above 0, so a pop-up cannot be set to appear or vanish in no time at all; a very small value
    // comes close to it.
    layout.popUpShowSeconds = Positive(popUp, "showSeconds");
    layout.popUpHideSeconds = Positive(popUp, "hideSeconds");

    layout.flyingCoinSize = Pixels(node, "flyingCoinSize");
    const DataFile::Node burst = node.Object("moneyBurst");
    layout.moneyBurstSize = Pixels(burst, "size");
    layout.moneyBurstDuration = Positive(burst, "duration");
    const DataFile::Node pulse = node.Object("highlightPulse");
    // Only has to be above 0: 1.1 makes the highlighted object swell, 0.9 makes it shrink, and 1
    // leaves it still.
    layout.pulseScale = Positive(pulse, "scale");
    layout.pulsePeriod = Positive(pulse, "period");

    const DataFile::Node tutorial = node.Object("tutorial");
    layout.tutorialPanelSize = Size(tutorial, "panelSize");
    layout.tutorialPanelBottom = NotNegative(tutorial, "panelBottom");
    layout.handSize = Size(tutorial, "handSize");
    layout.handPressedScale = Positive(tutorial, "handPressedScale");
    layout.arrowSize = Size(tutorial, "arrowSize");
    layout.sweepsPerSecond = Positive(tutorial, "sweepsPerSecond");
    // Stored beside the tutorial's sizes, but its field lies directly in "screens".
    layout.consentSize = Size(node, "consentSize");

    const DataFile::Node money = node.Object("moneyEffect");
    layout.moneyEffectFontSize = Pixels(money, "fontSize");
    // The one distance here that may be negative, so it has its own range. EffectLayerBuilder
    // lowers the top of the money area by this rise only when it is positive: 120 takes 120 off
    // the area, while -120 takes nothing.
    layout.moneyEffectRise = money.FloatIn("rise", -kMaxPixels, kMaxPixels);
    layout.moneyEffectDuration = Positive(money, "duration");
    const DataFile::Node tap = node.Object("tapBurst");
    layout.tapBurstSize = Pixels(tap, "size");
    layout.tapBurstDuration = Positive(tap, "duration");
    const DataFile::Node settings = node.Object("settings");
    layout.gearSize = Pixels(settings, "gearSize");
    layout.settingsSize = Size(settings, "panelSize");
    // Returned by value, while the builders keep only a reference, so the caller must store it for
    // as long as they are in use.
    return layout;
}

}  // namespace slicefall
