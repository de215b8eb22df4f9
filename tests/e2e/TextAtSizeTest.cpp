// The tiles' texts as the player sees them: at the smallest size the layout gives a tile text at
// each window size, every shortened amount and every caption of a tile is drawn by the painter
// glyph for glyph as the font draws it at that size (no larger picture scaled down), and a
// decimal point keeps its ink.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "backends/sdl/SoftwareBackend.h"
#include "engine/data/DataFile.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Screen.h"
#include "game/playfield/cutters/Cutter.h"
#include "game/playfield/cutters/CuttersSystem.h"
#include "game/progression/PrefManager.h"
#include "game/screens/widgets/ShortNumber.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/tutorials/TutorialManager.h"
#include "TappedGame.h"

namespace slicefall {
namespace {

namespace fs = std::filesystem;

const fs::path kGameData = fs::path(SLICEFALL_DATA_DIR) / "game.json";
const fs::path kFont = fs::path(SLICEFALL_ASSETS_DIR) / "GameFont.otf";
// Dark ink on white: no shadow, so every pixel is the glyphs' own coverage.
constexpr Color kInk{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kPaper{1.0f, 1.0f, 1.0f, 1.0f};
// A decimal point is seen when some pixel of it is at least this dark, and stands apart when a
// column beside it is at most this dark.
constexpr float kPointInk = 0.5f;
constexpr float kClear = 0.2f;
// The painter's pixels against the font's own coverage.
constexpr float kSameInk = 2.0f / 255.0f;

struct Size {
    int width, height;
};

bool InTiles(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (t->Object().Name() == "Cutter Tiles") {
            return true;
        }
    }
    return false;
}

// The tiles' texts of a six-cutter game at this size, and the smallest line height among them.
struct TileTexts {
    std::set<std::string> captions;
    float smallest = std::numeric_limits<float>::max();
};

TileTexts ReadTiles(Size size) {
    testing::TappedGame game(7);
    Screen::Of(game.engine) = {size.width, size.height};
    PrefManager::SetInt(game.engine, "ActiveCutterCount", 6);
    PrefManager::SetInt(game.engine, "CompletedLevel", 28);
    TutorialManager::SetHasBasicTutorialCompleted(game.engine, true);
    TutorialManager::SetHasCollectButtonTutorialCompleted(game.engine, true);
    MainSceneBuilder::Build(game.engine, DataFile::Load(kGameData).Root());
    game.Frames(2);
    for (Cutter* cutter : CuttersSystem::Instance(game.engine)->ActiveCutters()) {
        cutter->SetCollectedBalance(39'400);
    }
    game.Frames(1);
    DrawList list;
    Renderer::BuildDrawList(game.engine, list);
    TileTexts texts;
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Kind::Text && item.object != nullptr && InTiles(*item.object) &&
            !item.text.empty()) {
            texts.captions.insert(item.text);
            texts.smallest = std::min(texts.smallest, item.textSize);
        }
    }
    return texts;
}

// Every form a shortened amount takes: plain, and K, M and B with two, one and no decimals.
std::vector<std::string> ShortForms() {
    std::vector<std::string> forms;
    for (const std::int64_t value :
         {9'999ll, 10'000ll, 12'345ll, 39'449ll, 43'700ll, 99'950ll, 123'456ll, 1'234'567ll,
          12'345'678ll, 123'456'789ll, 1'234'567'890ll, 2'147'483'647ll}) {
        forms.push_back(ShortNumber::Format(value));
    }
    return forms;
}

// The font at the size the painter opens it for a line of this height.
class Face {
  public:
    explicit Face(float lineHeight) {
        EXPECT_EQ(TTF_Init(), 0) << TTF_GetError();
        TTF_Font* measure = TTF_OpenFont(kFont.c_str(), 64);
        EXPECT_NE(measure, nullptr) << TTF_GetError();
        if (measure != nullptr) {
            points = static_cast<int>(
                std::lround(lineHeight * 64.0f / static_cast<float>(TTF_FontHeight(measure))));
            TTF_CloseFont(measure);
        }
        font = TTF_OpenFont(kFont.c_str(), points);
        EXPECT_NE(font, nullptr) << TTF_GetError();
    }
    ~Face() {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
        TTF_Quit();
    }
    int points = 0;
    TTF_Font* font = nullptr;
};

// The coverage of the string drawn by the font alone, row by row.
struct Glyphs {
    int width = 0, height = 0;
    std::vector<float> alpha;
    float At(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height
                   ? 0.0f
                   : alpha[static_cast<std::size_t>(y * width + x)];
    }
};

Glyphs Direct(const Face& face, const std::string& text) {
    Glyphs glyphs;
    SDL_Surface* drawn =
        TTF_RenderUTF8_Blended(face.font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (drawn == nullptr) {
        ADD_FAILURE() << TTF_GetError();
        return glyphs;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    glyphs.width = argb->w;
    glyphs.height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
        for (int x = 0; x < argb->w; ++x) {
            std::uint32_t pixel = 0;
            SDL_memcpy(&pixel, row + 4 * x, sizeof pixel);
            glyphs.alpha.push_back(static_cast<float>(pixel >> 24) / 255.0f);
        }
    }
    SDL_FreeSurface(argb);
    return glyphs;
}

// The inked rectangle of a picture, ends included.
struct Box {
    int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
    int right = -1, bottom = -1;
};
template <class Ink>
Box InkBox(const Ink& ink, int width, int height) {
    Box box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (ink(x, y) > 0.02f) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
        }
    }
    return box;
}
Box InkBox(const Glyphs& glyphs) {
    return InkBox([&](int x, int y) { return glyphs.At(x, y); }, glyphs.width, glyphs.height);
}

// How the painter lays a line out: below 14 points each character on its own, with a pixel
// either side, so the game font's narrow letters stay apart; at any size the stretches between
// decimal points, a point with room of its own.
std::vector<std::string> Runs(const std::string& text, int points) {
    std::vector<std::string> runs;
    std::string run;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool point = text[i] == '.' && i > 0 && i + 1 < text.size() &&
                           std::isdigit(static_cast<unsigned char>(text[i - 1])) != 0 &&
                           std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0;
        if ((point || points < 14) && !run.empty()) {
            runs.push_back(run);
            run.clear();
        }
        run += text[i];
        if (point) {
            runs.push_back(run);
            run.clear();
        }
    }
    if (!run.empty()) {
        runs.push_back(run);
    }
    return runs;
}

class TextAtSizeTest : public ::testing::TestWithParam<Size> {};

TEST_P(TextAtSizeTest, TileTextsAtTheSmallestSizeAreTheFontsOwnGlyphsAndKeepTheirPoints) {
    const Size size = GetParam();
    const TileTexts tiles = ReadTiles(size);
    ASSERT_FALSE(tiles.captions.empty());
    std::vector<std::string> strings = ShortForms();
    strings.insert(strings.end(), tiles.captions.begin(), tiles.captions.end());

    const Face face(tiles.smallest);
    ASSERT_NE(face.font, nullptr);
    // Glyphs at fewer points than this run together on any screen ("Inoome", "Level Ƨ9").
    EXPECT_GE(face.points, 10) << "the smallest tile text is " << tiles.smallest << " px high";

    const int width = 400;
    const int height = 3 * static_cast<int>(std::ceil(tiles.smallest)) + 8;
    for (const std::string& text : strings) {
        SCOPED_TRACE("'" + text + "' at " + std::to_string(tiles.smallest) + " px (" +
                     std::to_string(face.points) + " points)");
        SoftwareBackend target(width, height, kFont.string());
        target.SetClearColor(kPaper);
        DrawList list;
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.space = DrawItem::Space::Screen;
        item.text = text;
        item.textSize = tiles.smallest;
        item.align = DrawItem::Align::Left;
        item.size = {static_cast<float>(width - 20), tiles.smallest};
        item.position = {0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height), 0};
        item.color = kInk;
        list.items.push_back(item);
        target.Draw(list, nullptr);

        // The painter's ink, top row first.
        const auto ink = [&](int x, int y) {
            return x < 0 || y < 0 || x >= width || y >= height
                       ? 0.0f
                       : 1.0f - target.PixelAt(x, height - 1 - y).r;
        };
        const Box drawn = InkBox([&](int x, int y) { return ink(x, y); }, width, height);
        ASSERT_LT(drawn.left, width) << "nothing drawn";
        const auto column = [&](int x) {
            float darkest = 0.0f;
            for (int y = 0; y < height; ++y) {
                darkest = std::max(darkest, ink(x, y));
            }
            return darkest;
        };
        // Run by run, left to right: each is the font's own drawing at this size, and stands
        // apart from the one before it by a clear column.
        int cursor = drawn.left;
        int previousRight = -1;
        for (const std::string& run : Runs(text, face.points)) {
            const Glyphs glyphs = Direct(face, run);
            const Box own = InkBox(glyphs);
            if (own.right < 0) {
                continue;  // a space
            }
            int x0 = cursor;
            while (x0 < drawn.right && column(x0) <= 0.02f) {
                ++x0;
            }
            const int dx = x0 - own.left;
            int dy = 0;
            for (int y = 0; y < height; ++y) {
                if (ink(x0, y) > 0.02f) {
                    dy = y;
                    break;
                }
            }
            int firstRow = glyphs.height;
            for (int y = 0; y < glyphs.height; ++y) {
                if (glyphs.At(own.left, y) > 0.02f) {
                    firstRow = std::min(firstRow, y);
                }
            }
            dy -= firstRow;
            float worst = 0.0f;
            for (int y = 0; y < glyphs.height; ++y) {
                for (int x = own.left; x <= own.right; ++x) {
                    worst = std::max(worst, std::fabs(ink(x + dx, y + dy) - glyphs.At(x, y)));
                }
            }
            EXPECT_LE(worst, kSameInk) << "'" << run << "' is not the font's own at this size";
            if (previousRight >= 0) {
                bool apart = false;
                for (int x = previousRight + 1; x < x0 && !apart; ++x) {
                    apart = column(x) < kClear;
                }
                EXPECT_TRUE(apart) << "'" << run << "' touches what comes before it";
            }
            if (run == ".") {
                float darkest = 0.0f;
                for (int x = x0; x <= x0 + own.right - own.left; ++x) {
                    darkest = std::max(darkest, column(x));
                }
                EXPECT_GE(darkest, kPointInk) << "the decimal point fades";
            }
            previousRight = x0 + own.right - own.left;
            cursor = previousRight + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TextAtSizeTest,
                         ::testing::Values(Size{360, 640}, Size{540, 960}, Size{1280, 720}),
                         [](const auto& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

}  // namespace
}  // namespace slicefall
