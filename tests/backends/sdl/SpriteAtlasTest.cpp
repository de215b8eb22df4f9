#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/render/DrawList.h"

namespace slicefall {
namespace {

constexpr Color kClear{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

bool Near(Color seen, Color wanted) {
    const float tolerance = 3.0f / 255.0f;
    return std::fabs(seen.r - wanted.r) <= tolerance && std::fabs(seen.g - wanted.g) <= tolerance &&
           std::fabs(seen.b - wanted.b) <= tolerance;
}

void Fill(SDL_Surface* sheet, int scale, SDL_Rect rect, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect scaled{rect.x * scale, rect.y * scale, rect.w * scale, rect.h * scale};
    SDL_FillRect(sheet, &scaled, SDL_MapRGBA(sheet->format, r, g, b, 255));
}

// A small atlas on a large sheet, written at 1x and 2x like the build's:
//   "Frame": 12 x 12, a red border 4 wide around green, nine-sliced 4 on every side;
//   "Skin": 8 x 8 white, tinted by the item;
//   "Art": 8 x 8 blue, untinted;
//   "Pin": 8 x 8 blue, its pivot the middle of its bottom edge;
//   "Sky": 64 x 64 blue, far into the sheet;
//   "Wheel" and "Flag": the same 8 x 8, its left half red and its right half blue, the wheel
//   marked as spinning.
class AtlasFolder {
  public:
    // One folder per test and process: the suite runs tests of this file side by side.
    AtlasFolder()
        : _folder(std::filesystem::temp_directory_path() /
                  ("slicefall-atlas-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(_folder);
        for (const int scale : {1, 2}) {
            SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 1024 * scale, 512 * scale, 32,
                                                                SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
            Fill(sheet, scale, {4, 4, 12, 12}, 255, 0, 0);
            Fill(sheet, scale, {8, 8, 4, 4}, 0, 255, 0);
            Fill(sheet, scale, {20, 4, 8, 8}, 255, 255, 255);
            Fill(sheet, scale, {32, 4, 8, 8}, 0, 0, 255);
            Fill(sheet, scale, {44, 4, 8, 8}, 0, 0, 255);
            Fill(sheet, scale, {900, 400, 64, 64}, 0, 0, 255);
            Fill(sheet, scale, {56, 4, 4, 8}, 255, 0, 0);
            Fill(sheet, scale, {60, 4, 4, 8}, 0, 0, 255);
            const std::string name = scale == 1 ? "atlas@1x.png" : "atlas@2x.png";
            if (IMG_SavePNG(sheet, (_folder / name).string().c_str()) != 0) {
                throw std::runtime_error(IMG_GetError());
            }
            SDL_FreeSurface(sheet);
        }
        std::ofstream(_folder / "atlas.json") << R"({"width": 1024, "height": 512, "sprites": {
  "Frame": {"x": 4, "y": 4, "w": 12, "h": 12, "tint": false, "opaque": true, "slice": [4, 4, 4, 4]},
  "Skin": {"x": 20, "y": 4, "w": 8, "h": 8, "tint": true, "opaque": false},
  "Art": {"x": 32, "y": 4, "w": 8, "h": 8, "tint": false, "opaque": false},
  "Pin": {"x": 44, "y": 4, "w": 8, "h": 8, "tint": false, "opaque": false, "pivot": [4, 8]},
  "Sky": {"x": 900, "y": 400, "w": 64, "h": 64, "tint": false, "opaque": true},
  "Wheel": {"x": 56, "y": 4, "w": 8, "h": 8, "tint": false, "opaque": false, "spins": true},
  "Flag": {"x": 56, "y": 4, "w": 8, "h": 8, "tint": false, "opaque": false}}})";
    }
    ~AtlasFolder() { std::filesystem::remove_all(_folder); }
    std::string Path() const { return _folder.string(); }

  private:
    std::filesystem::path _folder;
};

// A screen item: pixels from the bottom-left.
DrawItem Sprite(ShapeName name, Vector2 centre, Vector2 size, Color color) {
    DrawItem item;
    item.space = DrawItem::Space::Screen;
    item.shape = name;
    item.position = {centre.x, centre.y, 0};
    item.size = size;
    item.color = color;
    return item;
}

Color Draw(SoftwareBackend& backend, const DrawItem& item, int x, int y) {
    DrawList list;
    list.items.push_back(item);
    backend.Draw(list, nullptr);
    return backend.PixelAt(x, y);
}

// 960 pixels tall: the art's own size, so a nine-slice border keeps its 1x width.
class SpriteAtlasTest : public ::testing::Test {
  protected:
    SpriteAtlasTest() : backend(240, 960, "") {
        backend.SetClearColor(kClear);
        backend.UseAtlas(atlas.Path());
    }
    AtlasFolder atlas;
    SoftwareBackend backend;
};

TEST_F(SpriteAtlasTest, SkinsTakeTheItemsColourAndArtKeepsItsOwn) {
    EXPECT_TRUE(Near(Draw(backend, Sprite("Skin", {120, 480}, {40, 40}, kRed), 120, 480), kRed));
    EXPECT_TRUE(Near(Draw(backend, Sprite("Art", {120, 480}, {40, 40}, kRed), 120, 480), kBlue));
    // The item's alpha still fades art.
    const Color half =
        Draw(backend, Sprite("Art", {120, 480}, {40, 40}, {1, 0, 0, 0.5f}), 120, 480);
    EXPECT_NEAR(half.b, 0.5f, 0.02f);
}

TEST_F(SpriteAtlasTest, NineSliceBordersKeepTheirWidthWhileTheMiddleStretches) {
    // 200 x 60 at x 20..220: the red border stays 4 pixels wide on every side.
    const DrawItem frame = Sprite("Frame", {120, 480}, {200, 60}, kGreen);
    EXPECT_TRUE(Near(Draw(backend, frame, 22, 480), kRed));
    EXPECT_TRUE(Near(Draw(backend, frame, 26, 480), kGreen));  // stretched whole: still red
    EXPECT_TRUE(Near(Draw(backend, frame, 217, 480), kRed));
    EXPECT_TRUE(Near(Draw(backend, frame, 213, 480), kGreen));
    EXPECT_TRUE(Near(Draw(backend, frame, 120, 508), kRed));
    EXPECT_TRUE(Near(Draw(backend, frame, 120, 504), kGreen));
    // Smaller than its borders: they shrink together, the picture keeps its size.
    const DrawItem tiny = Sprite("Frame", {120, 480}, {4, 4}, kGreen);
    EXPECT_TRUE(Near(Draw(backend, tiny, 118, 480), kRed));
    EXPECT_TRUE(Near(backend.PixelAt(116, 480), kClear));
}

// A nine-slice is composed once per size and colour, then copied: drawn again, it follows its
// item's place and fade.
TEST_F(SpriteAtlasTest, ANineSliceDrawnAgainFollowsItsPlaceAndFade) {
    const DrawItem frame = Sprite("Frame", {120, 480}, {200, 60}, kGreen);
    EXPECT_TRUE(Near(Draw(backend, frame, 22, 480), kRed));
    DrawItem moved = frame;
    moved.position.x += 10;
    EXPECT_TRUE(Near(Draw(backend, moved, 22, 480), kClear));
    EXPECT_TRUE(Near(backend.PixelAt(32, 480), kRed));
    EXPECT_TRUE(Near(backend.PixelAt(36, 480), kGreen));
    DrawItem faded = frame;
    faded.color.a = 0.5f;
    const Color half = Draw(backend, faded, 22, 480);
    EXPECT_NEAR(half.r, 0.5f * (1.0f + kClear.r), 0.02f);
    EXPECT_NEAR(half.g, 0.5f * kClear.g, 0.02f);
}

// Opaque pictures hide what lies wholly beneath them, and one over the whole target stands in
// for the clear: neither may hide what still shows.
TEST_F(SpriteAtlasTest, OpaquePicturesHideOnlyWhatTheyCover) {
    const DrawItem wide = Sprite("Skin", {120, 480}, {40, 40}, kRed);
    const DrawItem cover = Sprite("Sky", {120, 480}, {20, 20}, kRed);
    const DrawItem small = Sprite("Skin", {120, 480}, {10, 10}, kRed);
    DrawList list;
    list.items = {wide, cover};
    backend.Draw(list, nullptr);
    EXPECT_TRUE(Near(backend.PixelAt(120, 480), kBlue));
    EXPECT_TRUE(Near(backend.PixelAt(135, 480), kRed));  // beside the cover
    list.items = {cover, small};
    backend.Draw(list, nullptr);
    EXPECT_TRUE(Near(backend.PixelAt(120, 480), kRed));  // drawn after it
    // The whole target, then half of it: the other half is cleared again.
    EXPECT_TRUE(Near(Draw(backend, Sprite("Sky", {120, 480}, {240, 960}, kRed), 60, 480), kBlue));
    EXPECT_TRUE(Near(Draw(backend, Sprite("Sky", {60, 480}, {120, 960}, kRed), 60, 480), kBlue));
    EXPECT_TRUE(Near(backend.PixelAt(180, 480), kClear));
}

TEST_F(SpriteAtlasTest, ABackdropShowsRightUpToTheEdgesOfTheBarsAcrossIt) {
    // Last frame red everywhere, so a row the backdrop leaves out shows it.
    Draw(backend, Sprite("Skin", {120, 480}, {240, 960}, kRed), 0, 0);
    DrawList list;
    list.items = {Sprite("Sky", {120, 480}, {240, 960}, kRed),
                  Sprite("Frame", {120, 480}, {240, 100}, kRed),
                  Sprite("Frame", {120, 900}, {200, 40}, kRed)};  // not across: no rows saved
    backend.Draw(list, nullptr);
    for (const int y : {0, 200, 429, 531, 700, 880, 959}) {
        EXPECT_TRUE(Near(backend.PixelAt(5, y), kBlue)) << "row " << y;
    }
    EXPECT_TRUE(Near(backend.PixelAt(120, 480), kGreen));
    EXPECT_TRUE(Near(backend.PixelAt(1, 431), kRed));  // the bar's own border
    EXPECT_TRUE(Near(backend.PixelAt(120, 900), kGreen));
}

TEST_F(SpriteAtlasTest, ThePivotIsWhereThePositionPoints) {
    // Pivot at the bottom middle: the picture stands on its position.
    const DrawItem pin = Sprite("Pin", {120, 480}, {40, 40}, kRed);
    EXPECT_TRUE(Near(Draw(backend, pin, 120, 500), kBlue));
    EXPECT_TRUE(Near(backend.PixelAt(120, 470), kClear));
    // A negative height mirrors it below.
    EXPECT_TRUE(Near(Draw(backend, Sprite("Pin", {120, 480}, {40, -40}, kRed), 120, 470), kBlue));
}

TEST_F(SpriteAtlasTest, ASpinningPictureTurnsAndFadesAsAnyOtherDoes) {
    struct Case {
        float degrees;
        float alpha;
        Vector2 size;
    };
    // Angles between the kept ones and around the turn, faded, mirrored, and a second size.
    const Case cases[] = {{30, 1, {60, 60}},   {101, 1, {60, 60}},  {-200, 0.5f, {60, 60}},
                          {250, 1, {-60, 60}}, {45, 1, {100, 100}}, {30, 1, {60, 60}}};
    for (const Case& c : cases) {
        DrawItem wheel = Sprite("Wheel", {120, 480}, c.size, {1, 1, 1, c.alpha});
        wheel.rotationDegrees = c.degrees;
        DrawItem flag = wheel;
        flag.shape = "Flag";
        const std::string what =
            std::to_string(c.degrees) + " degrees, " + std::to_string(c.size.x) + " wide";
        // The middles of the two halves, turned with the picture, and a point past its corners.
        const float radians = c.degrees * 3.14159265f / 180.0f;
        const float reach = 0.25f * std::fabs(c.size.x);
        const int dx = static_cast<int>(std::lround(reach * std::cos(radians)));
        const int dy = static_cast<int>(std::lround(reach * std::sin(radians)));
        const auto look = [&](const DrawItem& item) {
            const Color first = Draw(backend, item, 120 - dx, 480 - dy);
            return std::array<Color, 3>{
                first, backend.PixelAt(120 + dx, 480 + dy),
                backend.PixelAt(120, 480 + static_cast<int>(0.75f * c.size.y))};
        };
        const auto spun = look(wheel);
        const auto drawn = look(flag);
        const Color red = c.alpha < 1 ? Color{0.5f, 0, 0, 1} : kRed;
        const Color blue = c.alpha < 1 ? Color{0, 0, 0.5f, 1} : kBlue;
        for (std::size_t i = 0; i < spun.size(); ++i) {
            EXPECT_TRUE(Near(spun[i], drawn[i])) << what << ", point " << i;
        }
        if (c.size.x > 0.0f) {
            EXPECT_TRUE(Near(spun[0], red)) << what;
            EXPECT_TRUE(Near(spun[1], blue)) << what;
        } else {
            EXPECT_TRUE(Near(spun[0], blue) != Near(spun[1], blue)) << what;
        }
        EXPECT_TRUE(Near(spun[2], kClear)) << what;
    }
}

TEST(SpriteAtlasLargeTest, ASpriteOverTheWholeOfALargeTargetIsDrawnEverywhere) {
    // SDL's software triangles sample a large stretch of a big sheet from the wrong place.
    AtlasFolder atlas;
    SoftwareBackend backend(1080, 1920, "");
    backend.SetClearColor(kClear);
    backend.UseAtlas(atlas.Path());
    Draw(backend, Sprite("Sky", {540, 960}, {1080, 1920}, kRed), 0, 0);
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{1077, 2}, std::pair{2, 1917},
                               std::pair{1077, 1917}, std::pair{900, 300}, std::pair{540, 960}}) {
        EXPECT_TRUE(Near(backend.PixelAt(x, y), kBlue)) << x << ", " << y;
    }
}

TEST(SpriteAtlasLoadTest, AShapeTheAtlasLacksIsDrawnAsBeforeAndAMissingAtlasIsNamed) {
    AtlasFolder atlas;
    SoftwareBackend backend(240, 960, "");
    backend.SetClearColor(kClear);
    backend.UseAtlas(atlas.Path());
    DrawList list;
    list.items.push_back(Sprite("Nowhere", {120, 480}, {40, 40}, kRed));
    backend.Draw(list, nullptr);  // no registry: nothing to draw it with
    EXPECT_TRUE(Near(backend.PixelAt(120, 480), kClear));
    try {
        backend.UseAtlas("/nonexistent/assets");
        FAIL() << "a missing atlas was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/assets/atlas.json"),
                  std::string::npos)
            << error.what();
    }
}

TEST(SpriteAtlasLoadTest, ASheetThatCannotBeReadIsNamedWhenFirstDrawn) {
    // The sheet is read beside the game's start-up; its failure comes with the first frame.
    AtlasFolder atlas;
    std::filesystem::remove(std::filesystem::path(atlas.Path()) / "atlas@1x.png");
    SoftwareBackend backend(240, 960, "");
    backend.UseAtlas(atlas.Path());
    DrawList list;
    list.items.push_back(Sprite("Skin", {120, 480}, {40, 40}, kRed));
    try {
        backend.Draw(list, nullptr);
        FAIL() << "a missing sheet was drawn from";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("atlas@1x.png"), std::string::npos)
            << error.what();
    }
    // The 2x sheet is still there for a target twice as tall.
    SoftwareBackend tall(480, 1920, "");
    tall.SetClearColor(kClear);
    tall.UseAtlas(atlas.Path());
    EXPECT_TRUE(Near(Draw(tall, Sprite("Skin", {240, 960}, {80, 80}, kRed), 240, 960), kRed));
}

}  // namespace
}  // namespace slicefall
