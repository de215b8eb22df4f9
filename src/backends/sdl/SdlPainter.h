#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShapeBuilder.h"

namespace slicefall {

class Camera;
class ShapeRegistry;

// Draws a frame's draw list on an SDL renderer: shapes as triangles, text through SDL_ttf with
// its textures kept while they are in use. Shared by the window and the offscreen backends.
class SdlPainter {
  public:
    // An affine map from a space's points to the target's pixels, which count from the top-left.
    struct SpaceMap {
        Vector2 origin;
        Vector2 ex;  // pixels per unit along x
        Vector2 ey;  // pixels per unit along y

        Vector2 Apply(Vector2 p) const {
            return {origin.x + ex.x * p.x + ey.x * p.y, origin.y + ex.y * p.x + ey.y * p.y};
        }
        float PixelsPerUnit() const;
    };

    // An empty font path draws no text.
    SdlPainter(SDL_Renderer* renderer, const std::string& fontPath);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // World points through the camera, screen points in pixels from the bottom-left, both
    // stretched from the game's screen size to the target's.
    static std::optional<SpaceMap> WorldMap(const Camera* camera, Vector2 screenSize,
                                            Vector2 targetSize);
    static SpaceMap ScreenMap(Vector2 screenSize, Vector2 targetSize);

    // Clears to `clear` and draws every item; world items are skipped without a world map.
    void Paint(const DrawList& list, const SpaceMap* world, const SpaceMap& screen, Color clear);

    std::size_t CachedTextCount() const { return _texts.size(); }

  private:
    struct TextKey {
        std::string text;
        int points = 0;
        int wrapPixels = 0;
        DrawItem::Align align = DrawItem::Align::Center;
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& key) const;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
    };
    struct FontEntry {
        TTF_Font* font = nullptr;
        std::uint64_t lastFrame = 0;
    };

    void FlushShapes();
    void AddShape(const DrawItem& item, ShapeRegistry& shapes, const SpaceMap& map);
    void DrawText(const DrawItem& item, const SpaceMap& map);
    TTF_Font* Font(int points);
    const TextEntry* Text(const TextKey& key);
    void Sweep();

    SDL_Renderer* _renderer;
    std::string _fontPath;
    bool _ttf = false;
    float _pointsPerLineHeight = 1.0f;
    std::map<int, FontEntry> _fonts;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> _texts;
    std::vector<ShapeBuilder::Vertex> _shape;
    std::vector<SDL_Vertex> _vertices;
    bool _opaqueRun = false;
    std::uint64_t _frame = 0;
};

}  // namespace slicefall
