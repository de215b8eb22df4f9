#pragma once

#include <array>
#include <future>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace slicefall {

// The game's pictures on one texture: the sheet the build draws from data/art/ at 1x and 2x,
// and the index of where each sprite sits. The sheet of each scale is loaded when first asked
// for, so a window that never grows pays for one.
class SpriteAtlas {
  public:
    struct Sprite {
        // In 1x pixels of the sheet.
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        // White skins take the item's colour; drawn art keeps its own and takes only its alpha.
        bool tint = false;
        // No see-through pixel: drawn without blending, which the software renderer fills
        // much faster.
        bool opaque = false;
        // Turns fast: drawn from copies turned to a few angles, each made once per size.
        bool spins = false;
        // The point an item's position names, as a share of the size from the top-left.
        float pivotX = 0.5f;
        float pivotY = 0.5f;
        // Nine-slice borders in 1x pixels (left, top, right, bottom); all 0: stretched whole.
        std::array<float, 4> slice{};
        bool Sliced() const { return slice[0] + slice[1] + slice[2] + slice[3] > 0.0f; }
    };
    struct Sheet {
        SDL_Texture* texture = nullptr;
        float scale = 1.0f;  // texture pixels per 1x pixel
        float width = 0.0f;  // texture size in its own pixels
        float height = 0.0f;
    };

    // Reads `folder`/atlas.json; throws std::runtime_error naming the file when it cannot.
    SpriteAtlas(SDL_Renderer* renderer, const std::string& folder);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Nothing for a name the atlas lacks.
    const Sprite* Find(std::string_view name) const;
    std::size_t Size() const { return _sprites.size(); }
    // The 2x sheet from `displayScale` 1.25 up, else the 1x one; loads it on first use and
    // throws std::runtime_error when the picture cannot be read.
    const Sheet& SheetFor(float displayScale);

    // Starts reading the sheet of `displayScale` on a thread of its own, and stretching every
    // opaque whole picture to the target's size (where a backdrop goes), so that the game's
    // start-up goes on meanwhile; the first SheetFor of that scale waits for it.
    void Prepare(float displayScale, int targetWidth, int targetHeight);
    // A picture Prepare stretched from `source` (sheet pixels) to this size, which the caller
    // then owns; nothing when it stretched no such one.
    SDL_Surface* TakeStretched(const SDL_Rect& source, int width, int height);

  private:
    struct Stretched {
        SDL_Rect source{};
        SDL_Surface* surface = nullptr;
    };
    struct Loaded {
        SDL_Surface* sheet = nullptr;
        std::string error;
        std::vector<Stretched> stretched;
    };
    static int Which(float displayScale) { return displayScale >= 1.25f ? 1 : 0; }
    std::string SheetPath(int which) const;
    static Loaded Load(const std::string& path, std::vector<SDL_Rect> sources, int width,
                       int height);
    const Sheet& Keep(int which, SDL_Texture* texture);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    SDL_Renderer* _renderer;
    std::string _folder;
    std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> _sprites;
    std::array<Sheet, 2> _sheets{};
    int _preparing = -1;  // which sheet is being read
    std::future<Loaded> _loading;
    std::vector<Stretched> _stretched;  // what the reading stretched and nobody took yet
    int _stretchedWidth = 0;
    int _stretchedHeight = 0;
};

}  // namespace slicefall
