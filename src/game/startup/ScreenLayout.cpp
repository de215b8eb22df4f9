/*
 * Reads the "screens" object of the data file into a ScreenLayout, group by group, and checks the
 * numbers on the way. Three small helpers hold the range rules: above 0, not negative, and above 0
 * in both directions. Read picks one for nearly every number and returns the filled layout by
 * value. Colors take a separate path, through a table that pairs names with palette fields.
 */
#include "game/startup/ScreenLayout.h"

#include "game/playfield/FruitData.h"

namespace slicefall {

namespace {

// The test is negated so that NaN, for which every comparison is false, is refused along with 0
// and negatives. Fail is called on the field's own node, not on the group around it.
float Positive(const DataFile::Node& node, const char* field) {
    const float value = node.Float(field);
    if (!(value > 0.0f)) {
        node[field].Fail("must be above 0");
    }
    return value;
}

// For distances where 0 is a valid choice, such as a margin or gap. NaN fails here too, because
// the comparison is negated.
float NotNegative(const DataFile::Node& node, const char* field) {
    const float value = node.Float(field);
    if (!(value >= 0.0f)) {
        node[field].Fail("must not be negative");
    }
    return value;
}

// Both parts are checked separately, so 120 by 0 is refused even though one side is fine.
Vector2 Size(const DataFile::Node& node, const char* field) {
    const Vector2 size = FruitData::ReadVector2(node[field]);
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        node[field].Fail("must be above 0 in both directions");
    }
    return size;
}

}  // namespace

ScreenLayout ScreenLayout::Read(const DataFile::Node& root) {
    const DataFile::Node node = root.Object("screens");
    ScreenLayout layout;

    const DataFile::Node colors = node.Object("palette");
    Palette& palette = layout.palette;
    // Each row ties a key in "palette" to the field it fills. The pointers lead into the local
    // layout, so the loop below writes directly into the object that is returned. A new color
    // needs a row here, or the data file has no effect on it.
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
    // Values are assigned by position, so this order must match the order of the members in the
    // fonts type. Swapping two would still compile and exchange their sizes.
    layout.fonts = {Positive(fonts, "small"), Positive(fonts, "medium"), Positive(fonts, "large"),
                    Positive(fonts, "title")};

    const DataFile::Node counter = node.Object("moneyCounter");
    layout.counterTop = NotNegative(counter, "top");
    layout.counterHeight = Positive(counter, "height");
    layout.counterFontSize = Positive(counter, "fontSize");

    const DataFile::Node top = node.Object("topBar");
    layout.topBarTop = NotNegative(top, "top");
    layout.topBarSide = NotNegative(top, "side");
    layout.twoXSize = Size(top, "twoXSize");
    layout.rewardTileSize = Size(top, "rewardTileSize");

    const DataFile::Node level = node.Object("levelDisplay");
    layout.levelTop = NotNegative(level, "top");
    layout.levelCaptionHeight = Positive(level, "captionHeight");
    layout.sliderSize = Size(level, "sliderSize");
    layout.completeButtonSize = Size(level, "completeButtonSize");

    const DataFile::Node tile = node.Object("cutterTile");
    layout.tileWidth = Positive(tile, "width");
    layout.tileCollectHeight = Positive(tile, "collectHeight");
    layout.tileRowHeight = Positive(tile, "rowHeight");
    layout.tileExpandSize = Positive(tile, "expandSize");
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
    // Both times must be above 0, so a pop-up can't be made instant with 0; a very small value
    // such as 0.01 passes.
    layout.popUpShowSeconds = Positive(popUp, "showSeconds");
    layout.popUpHideSeconds = Positive(popUp, "hideSeconds");

    layout.flyingCoinSize = Positive(node, "flyingCoinSize");
    const DataFile::Node burst = node.Object("moneyBurst");
    layout.moneyBurstSize = Positive(burst, "size");
    layout.moneyBurstDuration = Positive(burst, "duration");
    const DataFile::Node pulse = node.Object("highlightPulse");
    // Any factor above 0 passes, so 1.1 and 0.9 are both accepted. The same goes for
    // handPressedScale below.
    layout.pulseScale = Positive(pulse, "scale");
    layout.pulsePeriod = Positive(pulse, "period");

    const DataFile::Node tutorial = node.Object("tutorial");
    layout.tutorialPanelSize = Size(tutorial, "panelSize");
    layout.tutorialPanelBottom = NotNegative(tutorial, "panelBottom");
    layout.handSize = Size(tutorial, "handSize");
    layout.handPressedScale = Positive(tutorial, "handPressedScale");
    layout.arrowSize = Size(tutorial, "arrowSize");
    layout.sweepsPerSecond = Positive(tutorial, "sweepsPerSecond");
    layout.consentSize = Size(node, "consentSize");

    const DataFile::Node money = node.Object("moneyEffect");
    layout.moneyEffectFontSize = Positive(money, "fontSize");
    // Read without a range check, unlike its neighbours: 0 and negative values are accepted.
    layout.moneyEffectRise = money.Float("rise");
    layout.moneyEffectDuration = Positive(money, "duration");
    const DataFile::Node tap = node.Object("tapBurst");
    layout.tapBurstSize = Positive(tap, "size");
    layout.tapBurstDuration = Positive(tap, "duration");
    const DataFile::Node settings = node.Object("settings");
    layout.gearSize = Positive(settings, "gearSize");
    layout.settingsSize = Size(settings, "panelSize");
    return layout;
}

}  // namespace slicefall
