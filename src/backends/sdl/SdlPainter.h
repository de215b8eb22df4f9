#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/sdl/PixelCount.h"
#include "backends/sdl/SpriteAtlas.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShapeBuilder.h"

namespace slicefall {

class Camera;
class ShapeRegistry;

// Draws a frame's draw list on an SDL renderer: a shape the sprite atlas has as textured
// quads (nine-sliced when the sprite says so), any other shape as triangles, text through
// SDL_ttf with its textures kept while they are in use. Shared by the window and the offscreen
// backends.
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

    // The target's pixels are no longer the last frame's (a new window surface): the next frame
    // is drawn whole.
    void ForgetPixels() { _seen.clear(); }

    std::size_t CachedTextCount() const { return _texts.size(); }
    // The pixels the last Paint wrote, on the target and on textures it composed.
    double PixelsWritten() const { return _written.Pixels(); }

    // Loads the atlas of `folder` (atlas.json beside its sheets); from then on shapes it names
    // are drawn from it. Throws std::runtime_error when the index cannot be read.
    void UseAtlas(const std::string& folder);
    const SpriteAtlas* Atlas() const { return _atlas.get(); }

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
        SDL_Surface* glyphs = nullptr;  // texts: the white glyphs, kept to compose inks from
    };
    // A string in one colour with its shadow (when it has one) at a whole-pixel offset.
    struct InkKey {
        TextKey text;
        std::array<Uint8, 3> tint{};
        std::array<int, 2> shadow{};
        bool shadowed = false;
        friend bool operator==(const InkKey&, const InkKey&) = default;
    };
    struct InkKeyHash {
        std::size_t operator()(const InkKey& key) const;
    };
    struct FontEntry {
        TTF_Font* font = nullptr;
        std::uint64_t lastFrame = 0;
    };

    // What the vertices gathered so far need: a run is drawn in one call while items agree.
    enum class Batch { Opaque, Blended, Sprite, OpaqueSprite };

    // A cut across a sprite: where it falls in the item's units, and its texture coordinate.
    struct Cut {
        float at = 0.0f;
        float uv = 0.0f;
    };
    using Cuts = std::vector<Cut>;
    static void Subdivide(Cuts& cuts, float pixelsPerUnit);
    void CopyStretched(const SDL_Rect& source, const SDL_FRect& target);
    // The rows of a rectangle that later opaque pictures across its whole width leave in
    // sight, top to bottom, as [first, end) pairs.
    std::vector<std::pair<int, int>> RowsInSight(int left, int top, int right, int bottom) const;
    // `shift` moves the rounded cells, whole pixels, onto another target.
    void CopyCells(const Cuts& xs, const Cuts& ys, Vector2 pivot, Vector2 ax, Vector2 ay,
                   SDL_Color color, Vector2 shift = {});
    void DropPanels();

    void FlushShapes();
    void StartBatch(Batch batch);
    struct Box {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        bool Inside(const Box& other) const {
            return left >= other.left && top >= other.top && right <= other.right &&
                   bottom <= other.bottom;
        }
        bool Meets(const SDL_Rect& rect) const;
    };
    static SDL_FRect ToFRect(const SDL_Rect& rect);

    // An item as drawn: what decides its pixels, where they can fall, the cached textures
    // it drew from (kept alive while it stays on screen undrawn).
    struct Seen {
        std::uint64_t hash = 0;
        Box box{0, 0, -1, -1};
        std::array<TextEntry*, 2> uses{};
    };
    static std::uint64_t HashOf(const DrawItem& item, const SpaceMap& map);
    // The pixels an item can touch; an empty box (right < left) for none.
    Box Reach(const DrawItem& item, ShapeRegistry* shapes, const SpaceMap& map);
    // Pairs this frame's items with the last frame's and gathers where they differ in
    // _damage; false when the frame must be drawn whole.
    bool FindDamage(const DrawList& list, const SpaceMap* world, const SpaceMap& screen);
    // The boxes as a few rectangles that do not overlap; false when they cover too much.
    bool MergeDamage(const std::vector<Box>& boxes);
    // What of `from` lies outside `hole`, as up to four rectangles.
    static void Subtract(const SDL_Rect& from, const SDL_Rect& hole, std::vector<SDL_Rect>& out);
    // Every item, or with a clip those that reach into it.
    void PaintItems(const DrawList& list, const SpaceMap* world, const SpaceMap& screen);
    void Use(TextEntry& entry);
    // Where on the target a shape item can draw: its exact rectangle when unturned, else the
    // square its size's diagonal reaches around its pivot.
    Box ItemBox(const DrawItem& item, const SpaceMap& map);
    // Whether an item of this size at this place cannot reach the target, turned any way.
    bool OutsideTarget(const Box& box) const;
    // The unturned opaque pictures of the list (the backdrop, the bars), by their place in it:
    // what lies wholly under a later one is not drawn.
    void FindCovers(const DrawList& list, const SpaceMap* world, const SpaceMap& screen);
    bool Covered(std::size_t index, const Box& box) const;
    // Whether the list's first item is an opaque, unturned picture over the whole target,
    // which leaves the clear nothing to show.
    bool FirstItemCoversTarget(const DrawList& list, const SpaceMap* world, const SpaceMap& screen);
    void AddShape(const DrawItem& item, ShapeRegistry& shapes, const SpaceMap& map);
    const SpriteAtlas::Sprite* FindSprite(ShapeName name);
    void AddSprite(const DrawItem& item, const SpriteAtlas::Sprite& sprite, const SpaceMap& map);
    // A picture's cells as textured triangles in the current run. A GL target draws every
    // sprite so: a run of them is one draw call, and no skin is composed on a target of its
    // own, which would make the browser wait for its GPU mid-frame.
    void AddSpriteCells(const Cuts& xs, const Cuts& ys, Vector2 pivot, Vector2 ax, Vector2 ay,
                        SDL_Color color);
    // Where a text item's glyphs land; its shadow falls `drop` below and half that right.
    struct TextPlace {
        TextKey key;
        const TextEntry* entry = nullptr;
        SDL_FRect target{};
        SDL_FPoint pivot{};  // what it turns about, from the target's corner
        float stretch = 1.0f;
        float drop = 1.0f;
    };
    std::optional<TextPlace> PlaceText(const DrawItem& item, const SpaceMap& map);
    void DrawText(const DrawItem& item, const SpaceMap& map);
    TTF_Font* Font(int points);
    const TextEntry* Text(const TextKey& key);
    // Tinted glyphs over their shadow, composed once so that a frame copies them in one
    // unmodulated blend: a software target blends a tinted copy several times slower, and a
    // shadowed string took two of them.
    const TextEntry* Ink(const InkKey& key, const TextEntry& text);
    static SDL_Surface* ComposeInk(const SDL_Surface& glyphs, const InkKey& key);
    void Sweep();
    // Counts on the frame's target again after composing on a texture of its own.
    void RestoreCount();
    // A nine-sliced skin, tinted, composed once per size and colour and then copied whole: one
    // blended copy costs a software target a fraction of nine stretched, tinted ones.
    struct PanelKey {
        const SpriteAtlas::Sprite* sprite = nullptr;
        std::array<int, 6> cells{};  // the columns' widths, then the rows' heights, in pixels
        std::array<Uint8, 3> tint{};
        bool operator<(const PanelKey& other) const {
            return std::tie(sprite, cells, tint) < std::tie(other.sprite, other.cells, other.tint);
        }
    };
    bool CopyPanel(const Cuts& xs, const Cuts& ys, Vector2 pivot, Vector2 ax, Vector2 ay,
                   SDL_Color color, const SpriteAtlas::Sprite& sprite);

    // A spinning picture turned to one of a few angles, drawn once per size and colour and then
    // copied whole: a software target fills turned textured triangles many times slower.
    struct SpinKey {
        const SpriteAtlas::Sprite* sprite = nullptr;
        std::array<int, 2> pixels{};  // the picture's size on the target, negative: mirrored
        int step = 0;
        std::array<Uint8, 3> tint{};
        bool operator<(const SpinKey& other) const {
            return std::tie(sprite, pixels, step, tint) <
                   std::tie(other.sprite, other.pixels, other.step, other.tint);
        }
    };
    bool CopySpun(const DrawItem& item, const SpriteAtlas::Sprite& sprite, const SpaceMap& map,
                  SDL_Color color);

    SDL_Renderer* _renderer;
    std::string _fontPath;
    bool _ttf = false;
    bool _softwareRenderer = false;
    float _pointsPerLineHeight = 1.0f;
    std::map<int, FontEntry> _fonts;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> _texts;
    std::unordered_map<InkKey, TextEntry, InkKeyHash> _inks;
    std::vector<ShapeBuilder::Vertex> _shape;
    std::vector<SDL_Vertex> _vertices;
    Batch _batch = Batch::Blended;
    std::unique_ptr<SpriteAtlas> _atlas;
    struct Stretched {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int x = 0;  // where on the sheet it came from
        int y = 0;
    } _stretched;
    const SpriteAtlas::Sheet* _sheet = nullptr;        // this frame's
    float _displayScale = 1.0f;                        // target pixels per 1x art pixel
    Vector2 _targetSize;                               // this frame's, in pixels
    std::vector<std::pair<std::size_t, Box>> _covers;  // this frame's
    // The opaque unturned pictures' pixels as copied, less a row at the top and bottom.
    std::vector<std::pair<std::size_t, Box>> _bars;
    std::size_t _item = 0;      // the list's item being drawn
    bool _keepsPixels = false;  // the target keeps a frame's pixels for the next
    std::vector<Seen> _seen;    // the last frame's items, in order
    std::vector<Seen> _seeing;  // this frame's
    Vector2 _seenSize;
    std::pair<const ShapeRegistry*, unsigned> _seenShapes{};
    std::vector<SDL_Rect> _damage;
    const SDL_Rect* _clip = nullptr;  // the damage being drawn
    std::uint64_t _wholeFrame = 0;
    // Shape names are kept strings, so their address finds them again without hashing.
    std::unordered_map<const char*, const SpriteAtlas::Sprite*> _spriteOf;
    std::uint64_t _frame = 0;
    PixelCount _written;
    std::map<PanelKey, TextEntry> _panels;
    std::map<SpinKey, TextEntry> _spins;
};

}  // namespace slicefall
