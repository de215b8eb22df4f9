/*
 * Checks how SVG text becomes a sprite sheet. AtlasLayout::Read turns one picture's text into a
 * Picture or throws Refused, Pack gives pictures their places on a page 1024 pixels wide, and
 * SheetSvg and IndexJson write the packed sheet as text. The pictures are SVG strings made here,
 * so no files are read. The first tests stay with Read; the later ones feed its pictures to Pack,
 * so a change in reading can show up there too. The expected places and texts follow from 4 pixels
 * of padding around the pictures.
 */
#include "atlas/AtlasLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slicefall {
namespace {

using Picture = AtlasLayout::Picture;

// Puts a body behind a root start tag given by the test and closes the root. A root that closes
// itself would not fit here, as the closing tag would still follow it; such a picture is written
// out whole.
std::string Svg(const std::string& root, const std::string& body = "<rect/>") {
    return root + body + "</svg>\n";
}

TEST(AtlasLayoutTest, ReadsTheSizeHoweverTheRootGivesIt) {
    // Absolute units become pixels at 96 to the inch: 12pt is 12 / 72 * 96 = 16, and 2.54cm is 96.
    // A missing side comes from the viewBox's proportions: width 100 with a 50 by 25 viewBox gives
    // height 100 * 25 / 50 = 50. The widest picture, 1016, is the page's 1024 less 4 pixels of
    // padding on each side.
    const struct {
        const char* what;
        std::string svg;
        int width;
        int height;
        // Fractions stay here even where the pixel size is rounded up: 12.5 by 7.25 keeps its
        // viewBox while the picture becomes 13 by 8.
        std::vector<double> viewBox;
    } cases[] = {
        {"width, height, viewBox", Svg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="270" height="480" viewBox="0 0 135 240">)"),
         270, 480, {0, 0, 135, 240}},
        {"viewBox only", Svg(R"(<svg viewBox="0 0 135 240">)"), 135, 240, {0, 0, 135, 240}},
        {"width and the viewBox's shape", Svg(R"(<svg width="100" viewBox="0,0,50,25">)"), 100, 50,
         {0, 0, 50, 25}},
        {"height and the viewBox's shape", Svg(R"(<svg height="30" viewBox="0 0 20 10">)"), 60, 30,
         {0, 0, 20, 10}},
        {"no viewBox", Svg(R"(<svg width="33" height="17">)"), 33, 17, {0, 0, 33, 17}},
        {"fractions round up to whole pixels", Svg(R"(<svg width="12.5" height="7.25">)"), 13, 8,
         {0, 0, 12.5, 7.25}},
        {"units", Svg(R"(<svg width="1in" height=" 48px " viewBox="0 0 2 1">)"), 96, 48, {0, 0, 2, 1}},
        {"points", Svg(R"(<svg width="12pt" height="2.54cm">)"), 16, 96, {0, 0, 16, 96}},
        {"percentages leave it to the viewBox", Svg(R"(<svg width="100%" height="100%" viewBox="-5 -5 40 20">)"),
         40, 20, {-5, -5, 40, 20}},
        {"prolog, comment, doctype, single quotes, lines",
         Svg("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\"> -->\n"
             "<!DOCTYPE svg [ <!ENTITY e \"a>b\"> ]>\n<svg\n  width='24'\n  height = \"24\" >"),
         24, 24, {0, 0, 24, 24}},
        {"'>' inside a value", Svg(R"(<svg data-note="a>b" width="10" height="11">)"), 10, 11,
         {0, 0, 10, 11}},
        {"the widest the page holds", Svg(R"(<svg width="1016" height="2">)"), 1016, 2,
         {0, 0, 1016, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture picture = AtlasLayout::Read("Art", c.svg);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        // The four numbers are copied into a vector so that they are compared by value and a
        // mismatch prints them.
        EXPECT_EQ(std::vector<double>(picture.viewBox, picture.viewBox + 4), c.viewBox);
        EXPECT_EQ(picture.body, "<rect/>");
    }
    // A root that closes itself has no body, so it has to give an empty one instead of being
    // refused for a missing closing tag.
    const Picture empty = AtlasLayout::Read("Empty", "<svg width=\"8\" height=\"8\"/>\n");
    EXPECT_EQ(empty.width, 8);
    EXPECT_EQ(empty.body, "");
}

TEST(AtlasLayoutTest, RefusesAPictureItCannotPlaceAndSaysWhy) {
    // The fragments pin down which rule refused the picture, since a refusal for another reason
    // would throw as well. The limits are tried one step past what fits: 1017 where the page holds
    // 1016, and 16385 where 16384 is the tallest. The width 1e300 is far beyond an int, and the
    // message still has to show it as it was read.
    const struct {
        std::string svg;
        const char* says;
    } cases[] = {
        {Svg("<svg>"), "no width and height in pixels, and no viewBox"},
        {Svg(R"(<svg width="10">)"), "no width and height in pixels, and no viewBox"},
        {Svg(R"(<svg width="1017" height="10">)"), "1017 pixels wide: the atlas page holds 1016"},
        {Svg(R"(<svg viewBox="0 0 2000 10">)"), "2000 pixels wide"},
        {Svg(R"(<svg width="1e300" height="10">)"), "1e+300 pixels wide"},
        {Svg(R"(<svg width="10" height="16385">)"), "taller than 16384 pixels"},
        {Svg(R"(<svg viewBox="0 0 0 10">)"), "has no area"},
        {Svg(R"(<svg viewBox="0 0 10">)"), "viewBox needs 4 numbers"},
        {Svg(R"(<svg width="2em" height="1">)"), "width \"2em\" is no length in pixels"},
        {Svg(R"(<svg width="-5" height="1">)"), "is no length in pixels"},
        {Svg(R"(<svg width="5" height="0">)"), "height \"0\" is no length in pixels"},
        {Svg(R"(<svg width="8" height="8" data-slice="1 2 3">)"), "data-slice needs 4 whole"},
        {Svg(R"(<svg width="8" height="8" data-slice="1 2 3 1.5">)"), "data-slice needs 4 whole"},
        {Svg(R"(<svg width="8" height="8" data-pivot="4">)"), "data-pivot needs 2 numbers"},
        {Svg(R"(<svg width="8" height="8" data-tint="yes">)"), "data-tint is \"1\" or \"0\""},
        {Svg(R"(<svg width="8" width="9" height="8">)"), "width is given twice"},
        {Svg(R"(<svg width=8 height="8">)"), "the value of width is not quoted"},
        {"<html><svg width=\"8\" height=\"8\"></svg></html>", "the first element is <html>"},
        {"<svg width=\"8\" height=\"8\"><g>", "no </svg> closes the picture"},
        {"<!-- never closed <svg width=\"8\" height=\"8\"></svg>", "never ends"},
        {"<svg width=\"8\" height=\"8\"></svg>\n<p/>", "something follows the <svg> element"},
        {"", "no <svg> element"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.svg);
        // Only Refused is caught; another exception leaves the test body, and GoogleTest reports
        // it as a failure.
        try {
            AtlasLayout::Read("Broken", c.svg);
            // Reached only when Read returns normally; without it a picture accepted by mistake
            // would pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const AtlasLayout::Refused& refused) {
            const std::string message = refused.what();
            // Searching backwards from position 0 can match only at the start, so the message has
            // to open with the picture's name.
            EXPECT_EQ(message.rfind("Broken.svg: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

TEST(AtlasLayoutTest, ReadsThePaintersAttributesAndKeepsEachPicturesIdsApart) {
    // The body has a bracket followed by a quote in url(#g)", which would end a plain raw string
    // early, hence the x delimiter. The pictures end up in one SVG document, where two that both
    // use the id "g" would clash, so ids and the references to them get the picture's name in
    // front. data-id, grid and the https link only look similar and have to stay as they are.
    const Picture picture = AtlasLayout::Read(
        "Panel",
        Svg(R"(<svg width="48" height="48" data-tint="1" data-opaque="0" data-spins="1" data-pivot="24 12.5" data-slice="8 12 8 8">)",
            R"x(<defs><linearGradient id="g"/></defs><rect fill="url(#g)" data-id="k" grid="1"/>)x"
            R"x(<use href="#g"/><use xlink:href='#g'/><a href="https://x">t</a><g id='h'/>)x"));
    EXPECT_TRUE(picture.tint);
    EXPECT_FALSE(picture.opaque);
    EXPECT_TRUE(picture.spins);
    EXPECT_EQ(picture.pivot, (std::vector<double>{24, 12.5}));
    EXPECT_EQ(picture.slice, (std::vector<int>{8, 12, 8, 8}));
    EXPECT_EQ(picture.body,
              R"x(<defs><linearGradient id="Panel-g"/></defs><rect fill="url(#Panel-g)" data-id="k" grid="1"/>)x"
              R"x(<use href="#Panel-g"/><use xlink:href='#Panel-g'/><a href="https://x">t</a><g id='Panel-h'/>)x");
}

// Makes a picture of which only the name and the size matter to the packing.
Picture Sized(const std::string& name, int width, int height) {
    return AtlasLayout::Read(name, Svg("<svg width=\"" + std::to_string(width) + "\" height=\"" +
                                       std::to_string(height) + "\">"));
}

TEST(AtlasLayoutTest, PacksRowsTallestFirstWithinThePage) {
    // Tall is 30 wide from x 4, so its neighbour starts at 4 + 30 + 4 = 38, and the next row
    // starts at y 4 + 60 + 4 = 68. The two panels are handed over in the opposite order to the one
    // expected, so the order of equal heights cannot simply be the input's.
    const AtlasLayout::Sheet sheet = AtlasLayout::Pack(
        {Sized("Small", 10, 10), Sized("HudPanel", 500, 48), Sized("HudPanelBottom", 500, 48),
         Sized("Wide", 1016, 20), Sized("Tall", 30, 60)});
    const struct {
        const char* name;
        int x;
        int y;
    } expected[] = {
        {"Tall", 4, 4},
        // Equal heights in the order the sheet has always had.
        {"HudPanelBottom", 38, 4},
        {"HudPanel", 4, 68},  // 38 + 500 + 4 + 500 + 4 passes 1024
        {"Wide", 4, 120},     // fills a row alone
        {"Small", 4, 144},
    };
    // Stops the test on a different count, because the loop reads expected by the sheet's indices.
    ASSERT_EQ(sheet.placed.size(), std::size(expected));
    for (std::size_t i = 0; i < sheet.placed.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(sheet.placed[i].picture.name, expected[i].name);
        EXPECT_EQ(sheet.placed[i].x, expected[i].x);
        EXPECT_EQ(sheet.placed[i].y, expected[i].y);
        // The padding has to fit on the right as well; Wide meets the limit exactly with 4 + 1016
        // + 4 = 1024.
        EXPECT_LE(sheet.placed[i].x + sheet.placed[i].picture.width + AtlasLayout::PAD,
                  AtlasLayout::PAGE_WIDTH);
    }
    EXPECT_EQ(sheet.width, 1024);
    // The last row's top, the height of its one picture and the padding below it.
    EXPECT_EQ(sheet.height, 144 + 10 + 4);
}

// The two texts the build draws and the game reads, as they have always been written.
TEST(AtlasLayoutTest, WritesTheSheetAndTheIndexTheGameReads) {
    // The heights 64, 32 and 24 put Blade first although it is handed over last. Its width of 12.5
    // rounds up to 13, so Flesh starts at 4 + 13 + 4 = 21 and Bar at 21 + 64 + 4 = 89. The one row
    // makes the sheet 4 + 64 + 4 = 72 high.
    const AtlasLayout::Sheet sheet = AtlasLayout::Pack(
        {AtlasLayout::Read("Flesh", Svg(R"(<svg width="64" height="32" viewBox="0 0 64 32" data-pivot="32 32">)", R"(<path id="p"/>)")),
         AtlasLayout::Read("Bar", Svg(R"(<svg width="48" height="24" viewBox="0 0 48 24" data-tint="1" data-slice="12 12 12 12">)")),
         AtlasLayout::Read("Blade", Svg(R"(<svg width="12.5" height="64" data-opaque="1" data-spins="1">)"))});
    // Blade's nested element keeps the drawing's 12.5 units in its viewBox while its box is 13
    // whole pixels wide.
    EXPECT_EQ(AtlasLayout::SheetSvg(sheet),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
              "width=\"1024\" height=\"72\" viewBox=\"0 0 1024 72\">\n"
              "<svg x=\"4\" y=\"4\" width=\"13\" height=\"64\" viewBox=\"0 0 12.5 64\"><rect/></svg>\n"
              "<svg x=\"21\" y=\"4\" width=\"64\" height=\"32\" viewBox=\"0 0 64 32\"><path id=\"Flesh-p\"/></svg>\n"
              "<svg x=\"89\" y=\"4\" width=\"48\" height=\"24\" viewBox=\"0 0 48 24\"><rect/></svg>\n"
              "</svg>\n");
    // tint and opaque are written for every sprite, but spins, pivot and slice only where the
    // picture gives them, so a reader of the index has to cope without those.
    EXPECT_EQ(AtlasLayout::IndexJson(sheet),
              "{\n  \"width\": 1024,\n  \"height\": 72,\n  \"sprites\": {\n"
              "    \"Blade\": {\"x\": 4, \"y\": 4, \"w\": 13, \"h\": 64, \"tint\": false, \"opaque\": true, \"spins\": true},\n"
              "    \"Flesh\": {\"x\": 21, \"y\": 4, \"w\": 64, \"h\": 32, \"tint\": false, \"opaque\": false, \"pivot\": [32,32]},\n"
              "    \"Bar\": {\"x\": 89, \"y\": 4, \"w\": 48, \"h\": 24, \"tint\": true, \"opaque\": false, \"slice\": [12,12,12,12]}\n"
              "  }\n}\n");
}

}  // namespace
}  // namespace slicefall
