/*
 * Checks that the sprite atlas holds a picture for each name the game draws by, on the sheet for
 * normal displays and on the one for double scale. The names are gathered from the fruit data and
 * the shape constants, then looked up in an atlas loaded through a software renderer.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/SpriteAtlas.h"
#include "engine/data/DataFile.h"
#include "engine/render/BasicShapes.h"
#include "game/look/GameShapes.h"
#include "game/playfield/fruit/FruitData.h"

namespace slicefall {
namespace {

// Every picture the game names by sprite: the data file's fruit and the game's own shapes and
// skins. The atlas is the one the build draws from data/art/.
std::vector<std::string> NamedSprites() {
    const DataFile data = DataFile::Load(std::string(SLICEFALL_DATA_DIR) + "/game.json");
    std::vector<std::string> names;
    for (const FruitData::Kind& kind : FruitData::ReadKinds(data.Root())) {
        // A kind without a picture is reported here by name, which says more than a failed atlas
        // lookup later.
        EXPECT_FALSE(kind.sprites.whole.empty()) << kind.name << " names no sprites";
        names.insert(names.end(), {kind.sprites.whole, kind.sprites.peel, kind.sprites.flesh});
    }
    for (const ShapeName shape : GameShapes::ALL) {
        names.emplace_back(shape.View());
    }
    for (const ShapeName shape : {BasicShapes::ROUNDED_RECT, BasicShapes::BAR}) {
        names.emplace_back(shape.View());
    }
    return names;
}

TEST(AtlasCoverageTest, EverySpriteTheGameNamesIsOnBothSheets) {
    // The renderer draws into a small surface in memory, so the test needs no window. Its size
    // does not matter, as nothing is drawn.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The enclosing block destroys the atlas before the renderer it was created with.
        SpriteAtlas atlas(renderer, SLICEFALL_ASSETS_DIR);
        for (const float displayScale : {1.0f, 2.0f}) {
            const SpriteAtlas::Sheet& sheet = atlas.SheetFor(displayScale);
            EXPECT_EQ(sheet.scale, displayScale);
            for (const std::string& name : NamedSprites()) {
                const SpriteAtlas::Sprite* sprite = atlas.Find(name);
                ASSERT_NE(sprite, nullptr) << "no sprite " << name << " in the atlas";
                EXPECT_GT(sprite->w, 0.0f) << name;
                // Sprite rectangles are in units of scale 1 and sheet sizes in pixels. A sprite at
                // x 100 with width 50 ends at pixel 300 on the double sheet, which must be at
                // least that wide.
                EXPECT_LE((sprite->x + sprite->w) * sheet.scale, sheet.width) << name;
                EXPECT_LE((sprite->y + sprite->h) * sheet.scale, sheet.height) << name;
            }
        }
    }
    // The renderer goes first because it draws into the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace slicefall
