/*
 * Draws a list of shapes, pictures and text on an SDL renderer. Paint runs a frame: it picks the
 * atlas sheet, finds which items hide others, finds what changed since the last frame, then walks
 * the list in order, once for the whole target or once for each changed rectangle. Shapes and
 * turned pictures gather as triangles in one batch, while text and copied rectangles go straight
 * to the renderer, so the batch is flushed before them to keep the painting order. Text, tinted
 * text, panels, spun pictures and the stretched backdrop are kept as textures; the first four
 * carry the frame of their last use, by which Sweep frees them.
 */
#include "backends/sdl/SdlPainter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "engine/math/Quaternion.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRegistry.h"

namespace slicefall {

namespace {

// The size at which the constructor opens the font to learn how many points make a pixel of line
// height.
constexpr int kMeasurePoints = 64;
// Larger text is rendered at this size and stretched by PlaceText: 768 points would give a stretch
// of 1.5.
constexpr int kMaxPoints = 512;
// Text unused for this many frames gives its texture back.
constexpr std::uint64_t kTextFrames = 60;
// Counted for the white texts and the tinted ones separately. It is checked after the frame, so a
// frame that uses more than this keeps them all until it ends.
constexpr std::size_t kMaxTexts = 1024;
// Reaching this makes Font close the least recently used size before it opens another.
constexpr std::size_t kMaxFonts = 24;
// Textured pieces are at most this many pixels along a side.
constexpr float kMaxSpritePiece = 256.0f;
// The art is drawn at 1x for a target 960 pixels tall.
constexpr float kArtReferenceHeight = 960.0f;
// Spinning pictures are kept at this many angles of a turn, up to this size on the target.
constexpr int kSpinSteps = 90;
// Checked against each side of the unturned picture. The texture itself is larger, as it must hold
// any turn: 256 by 256 has a diagonal of 362.04, which gives a reach of 364 and a side of 728.
constexpr int kMaxSpunPixels = 256;
// Light text gets a soft shadow below it, so numbers read on any background.
constexpr float kShadowDrop = 0.07f;  // share of the line height
// Multiplied by the item's own alpha, so the shadow fades along with its text.
constexpr float kShadowAlpha = 0.55f;
// Compared with a weighted sum of red, green and blue from 0 to 1; text exactly at this value gets
// the shadow too.
constexpr float kShadowFromLuminance = 0.5f;
constexpr std::array<Uint8, 3> kShadowColor{20, 16, 30};
// Unchanged pixels are kept between frames, and the frame drawn whole now and then anyway.
constexpr std::uint64_t kWholeFrameEvery = 600;
// Each rectangle costs a walk over the whole list, so MergeDamage joins them down to this number.
constexpr std::size_t kMaxDamageRects = 32;
// When the changed rectangles add up to more than this share, FindDamage asks for a whole frame.
constexpr double kMostDamage = 0.6;  // of the target's pixels
// The largest size_t, which no index reaches. It marks an item without a match in the last frame
// and, in _item, that no item is being handled, which makes Use skip its record.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Adding a half before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. The
// clamp comes first because casting a float outside the byte's range is undefined. An alpha of
// 0.999 also becomes 255, so tests for opacity compare this byte and not the float.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

int WrappedAlign(DrawItem::Align align) {
    switch (align) {
        case DrawItem::Align::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case DrawItem::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case DrawItem::Align::Center:
            break;
    }
    // Center leaves the switch to end up here, so a value outside the enum is centred as well.
    return TTF_WRAPPED_ALIGN_CENTER;
}

// Compares the rounded byte that the renderer will get. An empty list counts as opaque; AddShape
// returns before asking about one.
bool AllOpaque(const std::vector<ShapeBuilder::Vertex>& vertices) {
    return std::all_of(vertices.begin(), vertices.end(),
                       [](const ShapeBuilder::Vertex& v) { return Channel(v.color.a) == 255; });
}

}  // namespace

// The square root of the area that one square unit covers in pixels, so uneven axes give their
// geometric mean: ex = (2, 0) and ey = (0, -8) give 4. The determinant is negative when y is
// flipped, hence the fabs. A map squashed flat gives 0.
float SdlPainter::SpaceMap::PixelsPerUnit() const {
    return std::sqrt(std::fabs(ex.x * ey.y - ex.y * ey.x));
}

std::size_t SdlPainter::TextKeyHash::operator()(const TextKey& key) const {
    std::size_t h = std::hash<std::string>{}(key.text);
    for (const std::size_t part :
         {static_cast<std::size_t>(key.points), static_cast<std::size_t>(key.wrapPixels),
          static_cast<std::size_t>(key.align)}) {
        // Each part is mixed with the shifted hash so far, so the same numbers in another order
        // give another result. The hash may use only what equality compares, as equal keys have to
        // hash alike.
        h ^= part + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return h;
}

// Takes the renderer without owning it. An empty font path leaves _ttf false, after which
// PlaceText refuses all text and the rest still draws. A font that cannot be opened throws.
SdlPainter::SdlPainter(SDL_Renderer* renderer, const std::string& fontPath)
    : _renderer(renderer), _fontPath(fontPath) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // If the query fails the renderer is treated as not being a software one, so frames are drawn
    // whole and pictures go out as triangles.
    _softwareRenderer =
        SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A software surface keeps what was drawn on it, so a frame draws only where it changed.
    // A GL target is drawn whole: keeping its frame in a texture costs a full-screen textured
    // copy a frame, which software GL fills slower than the frame itself.
    _keepsPixels = _softwareRenderer;
    if (_fontPath.empty()) {
        return;
    }
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    _ttf = true;
    TTF_Font* font = TTF_OpenFont(_fontPath.c_str(), kMeasurePoints);
    if (font == nullptr) {
        // The message is copied before TTF_Quit and the calls after it can replace it. The
        // destructor does not run when a constructor throws, so SDL_ttf is shut down here.
        const std::string error = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("cannot open font " + _fontPath + ": " + error);
    }
    TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
    // Items give the height of a line; the font is opened by points.
    _pointsPerLineHeight =
        static_cast<float>(kMeasurePoints) / static_cast<float>(std::max(1, TTF_FontHeight(font)));
    // The measuring font stays on as the cached one for 64 points. Its frame of 0 makes it an
    // early choice for closing when the cache fills, unless text of that size uses it.
    _fonts[kMeasurePoints] = {font, 0};
}

// The renderer must still exist here, because destroying an SDL renderer takes its textures with
// it and these calls would then free them twice. Fonts are closed before TTF_Quit for a similar
// reason.
SdlPainter::~SdlPainter() {
    if (_stretched.texture != nullptr) {
        SDL_DestroyTexture(_stretched.texture);
    }
    // A text entry owns its surface of glyphs besides the texture; entries of the other caches own
    // a texture alone.
    for (auto& [key, entry] : _texts) {
        SDL_DestroyTexture(entry.texture);
        SDL_FreeSurface(entry.glyphs);
    }
    for (auto& [key, entry] : _inks) {
        SDL_DestroyTexture(entry.texture);
    }
    DropPanels();
    for (auto& [points, entry] : _fonts) {
        TTF_CloseFont(entry.font);
    }
    if (_ttf) {
        TTF_Quit();
    }
}

// Gives the map from world units to target pixels. Without a camera, or with a screen that has no
// area, there is no map, and PaintItems skips world items when it is handed none.
std::optional<SdlPainter::SpaceMap> SdlPainter::WorldMap(const Camera* camera, Vector2 screenSize,
                                                         Vector2 targetSize) {
    if (camera == nullptr || screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
        return std::nullopt;
    }
    const SpaceMap screen = ScreenMap(screenSize, targetSize);
    // The camera is affine, so three points give the whole map.
    const Vector3 o = camera->WorldToScreen({0, 0, 0});
    const Vector3 x = camera->WorldToScreen({1, 0, 0});
    const Vector3 y = camera->WorldToScreen({0, 1, 0});
    const Vector2 origin = screen.Apply(o.XY());
    // The axes are differences from the mapped origin, so they hold the pixels one world unit
    // covers: if the origin lands on (100, 500) and the point (1, 0) on (148, 500), ex is (48, 0).
    const Vector2 ex = screen.Apply(x.XY()) - origin;
    const Vector2 ey = screen.Apply(y.XY()) - origin;
    return SpaceMap{origin, ex, ey};
}

// Screen positions count up from the bottom-left and pixels count down from the top-left, so the
// origin sits at the target's bottom and ey points up. For a 640 by 480 screen on a 1280 by 960
// target, (100, 100) lands on (200, 760). A screen side of zero falls back to one pixel a unit
// instead of dividing by it.
SdlPainter::SpaceMap SdlPainter::ScreenMap(Vector2 screenSize, Vector2 targetSize) {
    const float kx = screenSize.x > 0.0f ? targetSize.x / screenSize.x : 1.0f;
    const float ky = screenSize.y > 0.0f ? targetSize.y / screenSize.y : 1.0f;
    return {{0.0f, targetSize.y}, {kx, 0.0f}, {0.0f, -ky}};
}

// Whatever refers to the old atlas has to go before the new one replaces it: _spriteOf holds
// pointers to its sprites, and so do the keys of the panels and spun pictures.
void SdlPainter::UseAtlas(const std::string& folder) {
    _spriteOf.clear();
    if (_stretched.texture != nullptr) {
        SDL_DestroyTexture(_stretched.texture);
        _stretched = {};
    }
    DropPanels();
    _atlas = std::make_unique<SpriteAtlas>(_renderer, folder);
    // The last frame's record can point at panels just dropped and describes the old pictures.
    // With it empty, FindDamage refuses to patch and the next frame is drawn whole.
    _seen.clear();
    // The sheet is read while the game builds its scenes, for the size the target has now.
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    // A target 1920 pixels tall asks for a scale of 2. A failed size query leaves the height at 0,
    // which the max turns into 1.
    _atlas->Prepare(static_cast<float>(std::max(1, height)) / kArtReferenceHeight, width, height);
}

// Items are painted in list order, later ones on top. The order of the steps matters: the sheet
// and target size are read by both searches, and the painting reads what those leave in _covers,
// _bars, _seeing and _damage.
void SdlPainter::Paint(const DrawList& list, const SpaceMap* world, const SpaceMap& screen,
                       Color clear) {
    // Advanced before anything is drawn, since Use and Font stamp cache entries with this number.
    ++_frame;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
    _displayScale = static_cast<float>(std::max(1, outputHeight)) / kArtReferenceHeight;
    // Chosen before FindCovers and FindDamage, as FindSprite finds no picture while this is null.
    // Without an atlas, items are drawn from the shape registry.
    _sheet = _atlas ? &_atlas->SheetFor(_displayScale) : nullptr;
    _targetSize = {static_cast<float>(outputWidth), static_cast<float>(outputHeight)};
    // _written follows the renderer's target, clip, clears, rectangles and triangles. Code that
    // changes one of those on the renderer has to tell it as well.
    _written.Reset();
    _written.SetTarget(outputWidth, outputHeight);
    FindCovers(list, world, screen);
    // Asked on each frame even where a whole one is certain: on a target that keeps its pixels
    // this also fills _seeing, which the clipped passes read and the next frame compares with.
    const bool whole = !FindDamage(list, world, screen);
    // A software target spends as long clearing as copying the backdrop over it.
    const bool cleared = !FirstItemCoversTarget(list, world, screen);
    const SDL_Color c = ToSdl(clear);
    if (whole) {
        if (cleared) {
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
            SDL_RenderClear(_renderer);
            _written.Clear();
        }
        PaintItems(list, world, screen);
    } else {
        // One pass over the list for each rectangle. The rectangles do not overlap, so a
        // translucent item is not blended twice onto the same pixel.
        for (const SDL_Rect& rect : _damage) {
            _clip = &rect;
            SDL_RenderSetClipRect(_renderer, &rect);
            _written.SetClip(&rect);
            if (cleared) {
                // A clear would ignore the clip.
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(_renderer, &rect);
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
                _written.Rect(ToFRect(rect));
            }
            PaintItems(list, world, screen);
            // The waiting triangles belong to this rectangle; left in the batch they would be
            // drawn under the next one's clip.
            FlushShapes();
        }
        _clip = nullptr;
        SDL_RenderSetClipRect(_renderer, nullptr);
        _written.SetClip(nullptr);
    }
    // Draws the triangles left over from a whole frame. After clipped passes the batch is already
    // empty and this does nothing.
    FlushShapes();
    // This frame's record becomes the one to compare with. It holds pointers into the caches,
    // which outlast the Sweep below because each entry it names was stamped with the current
    // frame.
    std::swap(_seen, _seeing);
    if (whole) {
        // Starts the count towards the next forced whole frame.
        _wholeFrame = _frame;
    }
    Sweep();
}

// Walks the list once, for the whole target or for the rectangle in _clip. An item whose space has
// no map is left out, and so is one whose recorded box misses the clip.
void SdlPainter::PaintItems(const DrawList& list, const SpaceMap* world, const SpaceMap& screen) {
    for (std::size_t index = 0; index < list.items.size(); ++index) {
        const DrawItem& item = list.items[index];
        const SpaceMap* map = item.space == DrawItem::Space::World ? world : &screen;
        if (map == nullptr || (_clip != nullptr && !_seeing[index].box.Meets(*_clip))) {
            continue;
        }
        // Tells Use which record to put textures in, and RowsInSight which bars lie above the
        // picture being drawn.
        _item = index;
        if (item.kind == DrawItem::Kind::Shape) {
            const Box box = ItemBox(item, *map);
            // Shapes and pictures off the target, or wholly behind a later opaque item, cost
            // nothing more. Text takes the other branch without this test.
            if (OutsideTarget(box) || Covered(index, box)) {
                continue;
            }
            // A picture in the atlas wins over a registry shape of the same name. With neither a
            // picture nor a registry the item draws nothing.
            if (const SpriteAtlas::Sprite* sprite = FindSprite(item.shape)) {
                AddSprite(item, *sprite, *map);
            } else if (list.shapes != nullptr) {
                AddShape(item, *list.shapes, *map);
            }
        } else {
            // Text is copied at once, so triangles of earlier items have to be drawn first or they
            // would land on top of it.
            FlushShapes();
            DrawText(item, *map);
        }
    }
}

SDL_FRect SdlPainter::ToFRect(const SDL_Rect& rect) {
    return {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
            static_cast<float>(rect.h)};
}

// Boxes that merely touch the rectangle do not meet it, as all four comparisons are strict. The
// empty box {0, 0, -1, -1} from Reach meets no rectangle on the target, since its right edge of -1
// lies left of them all.
bool SdlPainter::Box::Meets(const SDL_Rect& rect) const {
    return left < static_cast<float>(rect.x + rect.w) && right > static_cast<float>(rect.x) &&
           top < static_cast<float>(rect.y + rect.h) && bottom > static_cast<float>(rect.y);
}

// Stamps the entry as used in this frame and notes it in the current item's record. The record
// matters when the item stays unchanged: it may then not be drawn, and FindDamage renews its
// textures from these notes so that Sweep keeps them. An entry is noted once, and when no slot is
// free it gets just the stamp.
void SdlPainter::Use(TextEntry& entry) {
    entry.lastFrame = _frame;
    if (_item < _seeing.size()) {
        auto& uses = _seeing[_item].uses;
        const auto free = std::find(uses.begin(), uses.end(), nullptr);
        if (free != uses.end() && std::find(uses.begin(), uses.end(), &entry) == uses.end()) {
            *free = &entry;
        }
    }
}

std::uint64_t SdlPainter::HashOf(const DrawItem& item, const SpaceMap& map) {
    // FNV-1a over what decides the item's pixels, the map included: a scroll moves them all.
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Feeds all eight bytes of a value, lowest first.
    const auto mix = [&h](std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            h = (h ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001b3ull;
        }
    };
    // Hashes the exact bits, so 0.0 and -0.0 differ. That costs at most a needless redraw.
    const auto mixFloat = [&mix](float value) { mix(std::bit_cast<std::uint32_t>(value)); };
    // Packed so that the fields do not run into each other: wrap in bit 0, the alignment from bit
    // 4, the kind from bit 8.
    mix(static_cast<std::uint64_t>(item.kind) << 8 | static_cast<std::uint64_t>(item.align) << 4 |
        static_cast<std::uint64_t>(item.wrap));
    // The name counts by the address of its characters, the same key FindSprite uses. The same
    // name stored elsewhere would look like a change and be redrawn.
    mix(reinterpret_cast<std::uintptr_t>(item.shape.View().data()));
    for (const float value :
         {item.position.x, item.position.y, item.size.x, item.size.y, item.rotationDegrees,
          item.color.r, item.color.g, item.color.b, item.color.a, item.textSize, map.origin.x,
          map.origin.y, map.ex.x, map.ex.y, map.ey.x, map.ey.y}) {
        mixFloat(value);
    }
    if (item.kind == DrawItem::Kind::Text) {
        mix(std::hash<std::string>{}(item.text));
    }
    return h;
}

// Gives a box around the pixels an item can touch. It must not come out too small, because pixels
// outside the changed rectangles stay as they were and would show leftovers. An item that draws
// nothing gives a box with right below left, which MergeDamage throws away.
SdlPainter::Box SdlPainter::Reach(const DrawItem& item, ShapeRegistry* shapes,
                                  const SpaceMap& map) {
    constexpr float kMargin = 2.0f;  // rounding to whole pixels, and soft edges
    Box box{0, 0, -1, -1};
    if (item.kind == DrawItem::Kind::Text) {
        // Makes the text's texture if it is not cached yet, and through Use notes it for the item
        // in _item.
        const std::optional<TextPlace> place = PlaceText(item, map);
        if (!place) {
            return box;
        }
        const SDL_FRect& t = place->target;
        // The shadow goes half the drop to the right and the whole drop down; the box allows the
        // whole drop both ways.
        box = {t.x, t.y, t.x + t.w + place->drop, t.y + t.h + place->drop + 1.0f};
        if (item.rotationDegrees != 0.0f) {
            const Vector2 pivot{t.x + place->pivot.x, t.y + place->pivot.y};
            // A circle around the pivot holds the text at any angle. Its radius spans the farther
            // side and the full height: a pivot 20 pixels into text 100 wide and 30 tall gives
            // hypot(80, 30), about 85, plus the shadow.
            const float reach = std::hypot(std::max(place->pivot.x, t.w - place->pivot.x), t.h) +
                                place->drop + 1.0f;
            box = {pivot.x - reach, pivot.y - reach, pivot.x + reach, pivot.y + reach};
        }
    } else if (FindSprite(item.shape) != nullptr || shapes == nullptr) {
        // A picture's box follows from its size and pivot. With no registry the item draws
        // nothing, and its box is merely larger than needed.
        box = ItemBox(item, map);
    } else {
        // How far a registry shape reaches is known from its vertices, so they are built here and
        // placed just as AddShape places them. _shape is scratch space shared with AddShape; both
        // clear it before filling.
        _shape.clear();
        shapes->Append(item.shape, item.size, item.color, map.PixelsPerUnit(), _shape);
        const float radians = item.rotationDegrees * Quaternion::kRadiansPerDegree;
        const Vector2 pivot = map.Apply(item.position.XY());
        const Vector2 ax = map.ex * std::cos(radians) + map.ey * std::sin(radians);
        const Vector2 ay = map.ey * std::cos(radians) - map.ex * std::sin(radians);
        for (const ShapeBuilder::Vertex& v : _shape) {
            const float x = pivot.x + ax.x * v.position.x + ay.x * v.position.y;
            const float y = pivot.y + ax.y * v.position.x + ay.y * v.position.y;
            // Right below left means no vertex has been seen yet, so the first one sets the box
            // and later ones widen it.
            box = box.right < box.left ? Box{x, y, x, y}
                                       : Box{std::min(box.left, x), std::min(box.top, y),
                                             std::max(box.right, x), std::max(box.bottom, y)};
        }
    }
    // Returned before the margin is added, which would turn the empty {0, 0, -1, -1} into {-2, -2,
    // 1, 1}, a box with an area.
    if (box.right < box.left) {
        return box;
    }
    return {box.left - kMargin, box.top - kMargin, box.right + kMargin, box.bottom + kMargin};
}

// Compares this frame with the last by item hash. True means that painting the rectangles in
// _damage is enough; false asks for the whole frame. On a target that keeps its pixels it also
// fills _seeing with the hash, box and textures of the items.
bool SdlPainter::FindDamage(const DrawList& list, const SpaceMap* world, const SpaceMap& screen) {
    // A target that keeps nothing draws every frame whole, and needs no record of it.
    if (!_keepsPixels) {
        return false;
    }
    const std::size_t count = list.items.size();
    _seeing.assign(count, Seen{});
    for (std::size_t i = 0; i < count; ++i) {
        const DrawItem& item = list.items[i];
        const SpaceMap* map = item.space == DrawItem::Space::World ? world : &screen;
        // An item without a map draws nothing, and 0 stands in for its hash.
        _seeing[i].hash = map != nullptr ? HashOf(item, *map) : 0;
    }
    // The registry's version is part of the comparison, because a shape may change under the same
    // name without changing an item's hash.
    const unsigned shapes = list.shapes != nullptr ? list.shapes->Version() : 0;
    // The old pixels are of use only with a record of them, at the same target size, with the same
    // registry at the same version, and before the next whole frame is due. The record is empty on
    // the first frame, after UseAtlas and after an empty list.
    const bool kept =
        _keepsPixels && !_seen.empty() && _seenSize == _targetSize &&
        _seenShapes == std::pair<const ShapeRegistry*, unsigned>{list.shapes, shapes} &&
        _frame - _wholeFrame < kWholeFrameEvery;
    _seenSize = _targetSize;
    _seenShapes = {list.shapes, shapes};
    // Pairs each item with the same one of the last frame, the k-th alike with the k-th.
    std::vector<std::size_t> was(count, kNone);
    if (kept) {
        // Sorting by hash and then by index puts items that are alike in list order, which is what
        // pairs the k-th with the k-th.
        const auto byHash = [](const std::vector<Seen>& seen) {
            std::vector<std::pair<std::uint64_t, std::size_t>> order(seen.size());
            for (std::size_t i = 0; i < seen.size(); ++i) {
                order[i] = {seen[i].hash, i};
            }
            std::sort(order.begin(), order.end());
            return order;
        };
        const auto now = byHash(_seeing);
        const auto then = byHash(_seen);
        // Walks both sorted lists together, moving on in the one with the smaller hash and pairing
        // equal ones. With 3, 5, 5 now and 3, 5, 9 before, the 3 and the first 5 find partners and
        // the second 5 counts as new.
        for (std::size_t a = 0, b = 0; a < now.size() && b < then.size();) {
            if (now[a].first < then[b].first) {
                ++a;
            } else if (then[b].first < now[a].first) {
                ++b;
            } else {
                was[now[a].second] = then[b].second;
                ++a;
                ++b;
            }
        }
    }
    // Marks the old items that were found again. The ones left unmarked have gone or changed, and
    // their old places need painting.
    std::vector<bool> stays(_seen.size(), false);
    // Goes false when items that stayed have swapped places. Matches 0, 2, 1 fail at the third, as
    // 1 is not above 2, and the frame is drawn whole.
    bool inOrder = true;
    std::size_t last = 0;
    bool any = false;
    std::vector<Box> changed;
    for (std::size_t i = 0; i < count; ++i) {
        const DrawItem& item = list.items[i];
        const SpaceMap* map = item.space == DrawItem::Space::World ? world : &screen;
        // Set so that textures renewed or made below are noted for this item.
        _item = i;
        if (was[i] != kNone) {
            const Seen& before = _seen[was[i]];
            // The same hash means the same pixels, so the old box still holds and nothing is
            // measured again.
            _seeing[i].box = before.box;
            for (TextEntry* entry : before.uses) {
                if (entry != nullptr) {
                    Use(*entry);
                }
            }
            stays[was[i]] = true;
            // Pixels outside the changes are the same only if what stays keeps its order.
            inOrder = inOrder && (!any || was[i] > last);
            last = was[i];
            any = true;
        } else if (map != nullptr) {
            // A new, moved or restyled item is painted where it is now; its former place, if it
            // had one, is added further down.
            _seeing[i].box = Reach(item, list.shapes, *map);
            changed.push_back(_seeing[i].box);
        }
    }
    _item = kNone;
    // Left until the loop is done, since the next frame needs a full record in _seeing even when
    // this one is drawn whole.
    if (!kept || !inOrder) {
        return false;
    }
    // Where an old item has gone, what lies beneath it has to be painted again.
    for (std::size_t i = 0; i < _seen.size(); ++i) {
        if (!stays[i]) {
            changed.push_back(_seen[i].box);
        }
    }
    return MergeDamage(changed);
}

// Adds what is left of one rectangle after cutting out another, in up to four pieces that do not
// overlap. Strips above and below take the full width, the side pieces just the hole's rows.
// Cutting {3, 3, 4, 4} from {0, 0, 10, 10} leaves {0, 0, 10, 3}, {0, 7, 10, 3}, {0, 3, 3, 4} and
// {7, 3, 3, 4}, together 84 of the 100 pixels. A hole over the whole rectangle adds nothing.
void SdlPainter::Subtract(const SDL_Rect& from, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    SDL_Rect both;
    if (!SDL_IntersectRect(&from, &hole, &both)) {
        out.push_back(from);
        return;
    }
    const int right = from.x + from.w;
    const int bottom = from.y + from.h;
    if (both.y > from.y) {
        out.push_back({from.x, from.y, from.w, both.y - from.y});
    }
    if (both.y + both.h < bottom) {
        out.push_back({from.x, both.y + both.h, from.w, bottom - both.y - both.h});
    }
    if (both.x > from.x) {
        out.push_back({from.x, both.y, both.x - from.x, both.h});
    }
    if (both.x + both.w < right) {
        out.push_back({both.x + both.w, both.y, right - both.x - both.w, both.h});
    }
}

// Turns the boxes into whole-pixel rectangles without overlaps in _damage, and says whether
// painting those is worth it. No boxes at all gives true with an empty list, and Paint then draws
// nothing.
bool SdlPainter::MergeDamage(const std::vector<Box>& boxes) {
    _damage.clear();
    const int width = static_cast<int>(_targetSize.x);
    const int height = static_cast<int>(_targetSize.y);
    std::vector<SDL_Rect> rects;
    for (const Box& box : boxes) {
        // Edges go outwards to whole pixels, so 2.3 to 5.1 becomes 2 to 6, and are then held to
        // the target. Empty boxes and those off the target fail the size test below.
        const int left = std::max(0, static_cast<int>(std::floor(box.left)));
        const int top = std::max(0, static_cast<int>(std::floor(box.top)));
        const int right = std::min(width, static_cast<int>(std::ceil(box.right)));
        const int bottom = std::min(height, static_cast<int>(std::ceil(box.bottom)));
        if (right > left && bottom > top) {
            rects.push_back({left, top, right - left, bottom - top});
        }
    }
    const auto area = [](const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; };
    // The union in pieces that do not overlap, the large first so the small add least.
    std::sort(rects.begin(), rects.end(),
              [&](const SDL_Rect& a, const SDL_Rect& b) { return area(a) > area(b); });
    // The parts of the current rectangle that no piece in _damage covers yet. Each piece is cut
    // out in turn, and what remains at the end is added.
    std::vector<SDL_Rect> rest;
    std::vector<SDL_Rect> next;
    for (const SDL_Rect& rect : rects) {
        rest.assign(1, rect);
        for (std::size_t k = 0; k < _damage.size() && !rest.empty(); ++k) {
            next.clear();
            for (const SDL_Rect& piece : rest) {
                Subtract(piece, _damage[k], next);
            }
            rest.swap(next);
        }
        _damage.insert(_damage.end(), rest.begin(), rest.end());
    }
    // The smallest rectangle around both, which may take in pixels that belong to neither.
    const auto join = [](const SDL_Rect& a, const SDL_Rect& b) {
        SDL_Rect both;
        SDL_UnionRect(&a, &b, &both);
        return both;
    };
    // Too many pieces for a pass each: joined into a few, still without overlaps.
    for (bool merged = _damage.size() > kMaxDamageRects; merged;) {
        // Each round makes one join and starts over. A join can reach over other pieces, so
        // overlapping pairs are joined first, however few pieces are left. With no overlap and
        // still too many pieces, the cheapest pair is joined. The loop ends with a round that
        // joins nothing, and each join removes a piece, so it does end.
        merged = false;
        for (std::size_t i = 0; i < _damage.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < _damage.size(); ++j) {
                if (SDL_HasIntersection(&_damage[i], &_damage[j])) {
                    _damage[i] = join(_damage[i], _damage[j]);
                    // The later of the two is removed, which leaves index i in place.
                    _damage.erase(_damage.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
        if (!merged && _damage.size() > kMaxDamageRects) {
            // The first pair is a valid start, as there are more than kMaxDamageRects pieces here.
            std::size_t bestI = 0;
            std::size_t bestJ = 1;
            long bestCost = std::numeric_limits<long>::max();
            for (std::size_t i = 0; i < _damage.size(); ++i) {
                for (std::size_t j = i + 1; j < _damage.size(); ++j) {
                    // The pixels a join would add. Two 10 by 10 squares with a gap of 10 between
                    // them join to 30 by 10, which costs 300 - 200 = 100.
                    const long cost =
                        area(join(_damage[i], _damage[j])) - area(_damage[i]) - area(_damage[j]);
                    if (cost < bestCost) {
                        bestCost = cost;
                        bestI = i;
                        bestJ = j;
                    }
                }
            }
            _damage[bestI] = join(_damage[bestI], _damage[bestJ]);
            _damage.erase(_damage.begin() + static_cast<std::ptrdiff_t>(bestJ));
            merged = true;
        }
    }
    // With no overlaps the sum is the number of pixels to paint. On a 1000 by 600 target the limit
    // is 360000.
    long total = 0;
    for (const SDL_Rect& rect : _damage) {
        total += area(rect);
    }
    // Past this the passes cost more than drawing the frame whole.
    return static_cast<double>(total) <= kMostDamage * width * height;
}

// The box of a shape or picture from its size and pivot. FindSprite supplies the pivot as a share
// of the size, from the left and from the top; a registry shape counts as centred on its position.
SdlPainter::Box SdlPainter::ItemBox(const DrawItem& item, const SpaceMap& map) {
    const Vector2 at = map.Apply(item.position.XY());
    // With neither the item nor the map turned, the box is exact.
    if (item.rotationDegrees == 0.0f && map.ex.y == 0.0f && map.ey.x == 0.0f) {
        const SpriteAtlas::Sprite* sprite = FindSprite(item.shape);
        const float px = sprite != nullptr ? sprite->pivotX : 0.5f;
        const float py = sprite != nullptr ? sprite->pivotY : 0.5f;
        const float width = std::fabs(item.size.x * map.ex.x);
        const float height = std::fabs(item.size.y * map.ey.y);
        // A mirrored picture swaps the sides its pivot lies between.
        const float left = (item.size.x * map.ex.x < 0.0f ? 1.0f - px : px) * width;
        // The map's ey.y is normally negative, so a positive product means the picture is upside
        // down. With a pivotY of 0.2 and a height of 50, the box starts 10 pixels above the
        // position, or 40 when flipped.
        const float top = (item.size.y * map.ey.y > 0.0f ? 1.0f - py : py) * height;
        return {at.x - left, at.y - top, at.x - left + width, at.y - top + height};
    }
    // The picture lies within its size's diagonal of its pivot, wherever the pivot sits in it.
    const float stretch = std::max(std::hypot(map.ex.x, map.ex.y), std::hypot(map.ey.x, map.ey.y));
    // An item of 30 by 40 units at 2 pixels a unit has a diagonal of 50 and so a reach of 100. The
    // box is 200 pixels on a side, roomier than the picture.
    const float reach = std::hypot(item.size.x, item.size.y) * stretch;
    return {at.x - reach, at.y - reach, at.x + reach, at.y + reach};
}

bool SdlPainter::OutsideTarget(const Box& box) const {
    return box.right < 0.0f || box.bottom < 0.0f || box.left > _targetSize.x ||
           box.top > _targetSize.y;
}

// Lists the items that can hide others: unturned and opaque, either a picture marked so or the
// plain box. PaintItems skips what lies inside one of them through Covered, and CopyStretched
// leaves out rows behind the bars through RowsInSight.
void SdlPainter::FindCovers(const DrawList& list, const SpaceMap* world, const SpaceMap& screen) {
    _covers.clear();
    _bars.clear();
    for (std::size_t index = 0; index < list.items.size(); ++index) {
        const DrawItem& item = list.items[index];
        const SpaceMap* map = item.space == DrawItem::Space::World ? world : &screen;
        if (map == nullptr || item.kind != DrawItem::Kind::Shape || item.rotationDegrees != 0.0f ||
            Channel(item.color.a) != 255) {
            continue;
        }
        const SpriteAtlas::Sprite* sprite = FindSprite(item.shape);
        // A name with a picture is judged by the picture alone; without one, just the box shape is
        // known to fill its whole rectangle.
        if (sprite != nullptr ? !sprite->opaque : item.shape != BasicShapes::BOX) {
            continue;
        }
        Box box = ItemBox(item, *map);
        if (sprite != nullptr && map->ex.y == 0.0f && map->ey.x == 0.0f) {
            // Copied as a rectangle between rounded edges; a row more is left in sight at
            // its top and bottom should a half pixel round the other way there.
            _bars.emplace_back(index, Box{std::round(box.left), std::round(box.top) + 1.0f,
                                          std::round(box.right), std::round(box.bottom) - 1.0f});
        }
        // Its edges are rounded to whole pixels when drawn: trust only the inside.
        box = {box.left + 1.0f, box.top + 1.0f, box.right - 1.0f, box.bottom - 1.0f};
        // An item two pixels or less across has no inside left after the trim and hides nothing.
        if (box.right > box.left && box.bottom > box.top) {
            _covers.emplace_back(index, box);
        }
    }
}

// A single later item has to hold the box by itself; two that hide it between them do not count.
// Covers with the item's own or a lower index are under it, or are the item itself.
bool SdlPainter::Covered(std::size_t index, const Box& box) const {
    return std::any_of(_covers.begin(), _covers.end(), [&](const auto& cover) {
        return cover.first > index && box.Inside(cover.second);
    });
}

// Tells Paint that clearing would be wasted, because the first item overwrites each pixel anyway.
// It accepts just an opaque, unturned picture, and an empty list gives false, so the target is
// cleared.
bool SdlPainter::FirstItemCoversTarget(const DrawList& list, const SpaceMap* world,
                                       const SpaceMap& screen) {
    if (list.items.empty()) {
        return false;
    }
    const DrawItem& item = list.items.front();
    const SpaceMap* map = item.space == DrawItem::Space::World ? world : &screen;
    if (map == nullptr || item.kind != DrawItem::Kind::Shape || Channel(item.color.a) != 255 ||
        item.rotationDegrees != 0.0f || map->ex.y != 0.0f || map->ey.x != 0.0f) {
        return false;
    }
    const SpriteAtlas::Sprite* sprite = FindSprite(item.shape);
    if (sprite == nullptr || !sprite->opaque) {
        return false;
    }
    // Its corners as AddSprite places them, rounded as the copy rounds them.
    const Vector2 pivot = map->Apply(item.position.XY());
    // Distances from the pivot in item units: x0 to the left edge, y1 up to the top edge.
    const float x0 = -sprite->pivotX * item.size.x;
    const float y1 = sprite->pivotY * item.size.y;
    // A negative size puts the first edge on the other side, so the test below takes the smaller
    // and larger of each pair.
    const float xs[] = {std::round(pivot.x + map->ex.x * x0),
                        std::round(pivot.x + map->ex.x * (x0 + item.size.x))};
    const float ys[] = {std::round(pivot.y + map->ey.y * y1),
                        std::round(pivot.y + map->ey.y * (y1 - item.size.y))};
    return std::min(xs[0], xs[1]) <= 0.0f && std::min(ys[0], ys[1]) <= 0.0f &&
           std::max(xs[0], xs[1]) >= _targetSize.x && std::max(ys[0], ys[1]) >= _targetSize.y;
}

// Adds the shape's triangles to the batch; they are drawn at the next flush. A shape without
// vertices returns before StartBatch, so it does not break up the batch.
void SdlPainter::AddShape(const DrawItem& item, ShapeRegistry& shapes, const SpaceMap& map) {
    _shape.clear();
    shapes.Append(item.shape, item.size, item.color, map.PixelsPerUnit(), _shape);
    if (_shape.empty()) {
        return;
    }
    // Opaque shapes need no blending, which the software renderer fills much faster. A shape
    // may fade its own colour (the icons' stand-ins do), so its vertices decide, not the item.
    StartBatch(AllOpaque(_shape) ? Batch::Opaque : Batch::Blended);
    // Rotate about the pivot, move to the position, then map: one affine map per item.
    const float radians = item.rotationDegrees * Quaternion::kRadiansPerDegree;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vector2 pivot = map.Apply(item.position.XY());
    // The shape's own axes in pixels after the turn. At 90 degrees, with ex = (10, 0) and ey = (0,
    // -10), ax is (0, -10): the shape's right side points up the screen, a counter-clockwise turn.
    const Vector2 ax = map.ex * cosine + map.ey * sine;
    const Vector2 ay = map.ey * cosine - map.ex * sine;
    for (const ShapeBuilder::Vertex& v : _shape) {
        SDL_Vertex& out = _vertices.emplace_back();
        out.position = {pivot.x + ax.x * v.position.x + ay.x * v.position.y,
                        pivot.y + ax.y * v.position.x + ay.y * v.position.y};
        out.color = ToSdl(v.color);
        out.tex_coord = {0.0f, 0.0f};
    }
}

// Looks the name up in the atlas once and remembers the answer, a missing picture included, so
// that shapes without one do not search again. The key is the address of the name's characters,
// which saves comparing text but needs that address to stay put.
const SpriteAtlas::Sprite* SdlPainter::FindSprite(ShapeName name) {
    if (_sheet == nullptr) {
        return nullptr;
    }
    const auto cached = _spriteOf.find(name.View().data());
    if (cached != _spriteOf.end()) {
        return cached->second;
    }
    const SpriteAtlas::Sprite* sprite = _atlas->Find(name.View());
    _spriteOf.emplace(name.View().data(), sprite);
    return sprite;
}

// Works out the picture's axes and texture coordinates, then picks a way to draw it: triangles in
// the batch, a cached panel, rectangle copies, or a cached turned picture. The software renderer
// gets the copies where they fit; the others get triangles for all but the backdrop.
void SdlPainter::AddSprite(const DrawItem& item, const SpriteAtlas::Sprite& sprite,
                           const SpaceMap& map) {
    const float ppu = map.PixelsPerUnit();
    const float width = std::fabs(item.size.x);
    const float height = std::fabs(item.size.y);
    // Returning here also keeps ppu from being zero in the division for the borders.
    if (width <= 0.0f || height <= 0.0f || ppu <= 0.0f) {
        return;
    }
    // Done before any of the ways is chosen, since CopyCells and CopyPanel read the blend mode
    // from _batch.
    StartBatch(sprite.opaque && Channel(item.color.a) == 255 ? Batch::OpaqueSprite : Batch::Sprite);
    // A picture that takes no tint keeps its own colours and gets just the item's alpha.
    const SDL_Color color =
        sprite.tint ? ToSdl(item.color) : SDL_Color{255, 255, 255, Channel(item.color.a)};
    const float radians = item.rotationDegrees * Quaternion::kRadiansPerDegree;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vector2 pivot = map.Apply(item.position.XY());
    // A negative size mirrors the picture, as it does a shape.
    const float sx = item.size.x < 0.0f ? -1.0f : 1.0f;
    const float sy = item.size.y < 0.0f ? -1.0f : 1.0f;
    // The mirroring sits in the axes, so the width and height used from here on are positive and
    // the pivot stays where it is.
    const Vector2 ax = (map.ex * cosine + map.ey * sine) * sx;
    const Vector2 ay = (map.ey * cosine - map.ex * sine) * sy;
    // The sprite's rectangle times the sheet's scale gives texels, and dividing by the sheet's
    // size gives 0 to 1. At x = 100, a scale of 2 and a sheet 1024 wide, u0 is 200 / 1024.
    const float u0 = sprite.x * _sheet->scale / _sheet->width;
    const float v0 = sprite.y * _sheet->scale / _sheet->height;
    const float du = sprite.w * _sheet->scale / _sheet->width;
    const float dv = sprite.h * _sheet->scale / _sheet->height;

    // Cuts across the picture, from its left (bottom) edge: a position in the item's units and
    // a texture coordinate each. Unsliced: the two edges alone.
    const float x0 = -sprite.pivotX * width;
    const float x1 = x0 + width;
    const float y1 = sprite.pivotY * height;
    const float y0 = y1 - height;
    Cuts xs{{{x0, u0}, {x1, u0 + du}}};
    // Item y runs up and texture v runs down, so the bottom edge takes the larger v.
    Cuts ys{{{y0, v0 + dv}, {y1, v0}}};
    if (sprite.Sliced()) {
        const float left = sprite.slice[0];
        const float top = sprite.slice[1];
        const float right = sprite.slice[2];
        const float bottom = sprite.slice[3];
        // Borders keep their drawn size on screen, shrunk together where the item is smaller.
        float scale = _displayScale / ppu;
        // The borders may not take more than the item has. Two borders of 20 at a scale of 1 in an
        // item 30 wide shrink to a scale of 0.75, 15 each, which leaves the middle no width. The
        // smaller of the two directions' scales serves both, so the corners keep their shape.
        if (left + right > 0.0f) {
            scale = std::min(scale, width / (left + right));
        }
        if (top + bottom > 0.0f) {
            scale = std::min(scale, height / (top + bottom));
        }
        const float pu = _sheet->scale / _sheet->width;
        const float pv = _sheet->scale / _sheet->height;
        // Four cuts each way make nine cells: the corners, the edges and the middle, which
        // stretches.
        xs = {{{x0, u0},
               {x0 + left * scale, u0 + left * pu},
               {x1 - right * scale, u0 + du - right * pu},
               {x1, u0 + du}}};
        ys = {{{y0, v0 + dv},
               {y0 + bottom * scale, v0 + dv - bottom * pv},
               {y1 - top * scale, v0 + top * pv},
               {y1, v0}}};
    }
    // A half turn has a sine of about zero as well, so the cosine must be positive too.
    const bool unturned =
        std::fabs(sine) < 1e-4f && cosine > 0.0f && map.ex.y == 0.0f && map.ey.x == 0.0f;
    // The backdrop keeps its smooth stretch, made once per size, on every target.
    const bool backdrop = unturned && _batch == Batch::OpaqueSprite && !sprite.Sliced();
    if (!_softwareRenderer && !backdrop) {
        AddSpriteCells(xs, ys, pivot, ax, ay, color);
        return;
    }
    if (unturned) {
        // If the panel cannot be made, or the picture is mirrored, the cells are copied one by one
        // instead.
        if (sprite.Sliced() && CopyPanel(xs, ys, pivot, ax, ay, color, sprite)) {
            return;
        }
        CopyCells(xs, ys, pivot, ax, ay, color);
        return;
    }
    // When the spun copy refuses, for its size or a turned map, the picture goes on to the
    // triangles below.
    if (sprite.spins && _softwareRenderer && !sprite.Sliced() &&
        CopySpun(item, sprite, map, color)) {
        return;
    }
    // SDL's software renderer samples a large textured triangle from the wrong place (its
    // fixed-point steps overflow), so long stretches are cut into pieces.
    Subdivide(xs, std::hypot(ax.x, ax.y));
    Subdivide(ys, std::hypot(ay.x, ay.y));
    AddSpriteCells(xs, ys, pivot, ax, ay, color);
}

// Two triangles for each cell between the cuts, so a sliced picture of nine cells adds 54
// vertices. Neighbouring cells compute their shared corners from the same numbers and meet
// exactly.
void SdlPainter::AddSpriteCells(const Cuts& xs, const Cuts& ys, Vector2 pivot, Vector2 ax,
                                Vector2 ay, SDL_Color color) {
    const auto corner = [&](const Cut& x, const Cut& y) {
        SDL_Vertex v;
        v.position = {pivot.x + ax.x * x.at + ay.x * y.at, pivot.y + ax.y * x.at + ay.y * y.at};
        v.color = color;
        v.tex_coord = {x.uv, y.uv};
        return v;
    };
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const SDL_Vertex a = corner(xs[i], ys[j]);
            const SDL_Vertex b = corner(xs[i + 1], ys[j]);
            const SDL_Vertex c = corner(xs[i + 1], ys[j + 1]);
            const SDL_Vertex d = corner(xs[i], ys[j + 1]);
            _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
        }
    }
}

// Works for unturned pictures alone, as it uses just ax.x and ay.y. The shift is taken off after
// rounding, which lets CopyPanel draw the same cells from its texture's corner.
void SdlPainter::CopyCells(const Cuts& xs, const Cuts& ys, Vector2 pivot, Vector2 ax, Vector2 ay,
                           SDL_Color color, Vector2 shift) {
    // Unturned pictures are copied as rectangles: a software target blits them many times
    // faster than it fills textured triangles.
    FlushShapes();
    SDL_Texture* texture = _sheet->texture;
    SDL_SetTextureBlendMode(
        texture, _batch == Batch::OpaqueSprite ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            // Edges on whole pixels, so neighbouring cells meet without a seam.
            const float left = std::round(pivot.x + ax.x * xs[i].at) - shift.x;
            const float right = std::round(pivot.x + ax.x * xs[i + 1].at) - shift.x;
            const float top = std::round(pivot.y + ay.y * ys[j + 1].at) - shift.y;
            const float bottom = std::round(pivot.y + ay.y * ys[j].at) - shift.y;
            // Back from 0 to 1 to texels, as SDL copies take whole texel rectangles.
            const float u0 = xs[i].uv * _sheet->width;
            const float u1 = xs[i + 1].uv * _sheet->width;
            const float v0 = ys[j + 1].uv * _sheet->height;  // the cell's top
            const float v1 = ys[j].uv * _sheet->height;
            const SDL_Rect source{static_cast<int>(std::lround(std::min(u0, u1))),
                                  static_cast<int>(std::lround(std::min(v0, v1))),
                                  static_cast<int>(std::lround(std::fabs(u1 - u0))),
                                  static_cast<int>(std::lround(std::fabs(v1 - v0)))};
            const SDL_FRect target{std::min(left, right), std::min(top, bottom),
                                   std::fabs(right - left), std::fabs(bottom - top)};
            // A cell can end up with no size, such as a middle squeezed out by the borders or a
            // border of width 0.
            if (source.w <= 0 || source.h <= 0 || target.w <= 0.0f || target.h <= 0.0f) {
                continue;
            }
            // A picture in one opaque cell takes the cached stretch; a sliced one has four cuts
            // each way and does not come here.
            if (_batch == Batch::OpaqueSprite && xs.size() == 2 && ys.size() == 2) {
                CopyStretched(source, target);
                continue;
            }
            // Mirrored where the screen runs against the sheet.
            int flip = SDL_FLIP_NONE;
            // Flipped when exactly one of the two runs backwards; when both do, they cancel out.
            if ((right < left) != (u1 < u0)) {
                flip |= SDL_FLIP_HORIZONTAL;
            }
            if ((bottom < top) != (v1 < v0)) {
                flip |= SDL_FLIP_VERTICAL;
            }
            SDL_RenderCopyExF(_renderer, texture, &source, &target, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            _written.Rect(target);
        }
    }
    // The sheet is shared by all pictures, so its tint and alpha go back to neutral for later
    // copies.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

// Draws a sliced picture as one copy of a texture that already holds its nine cells. True means
// the item is dealt with, even where it rounds to nothing; false leaves it to CopyCells.
bool SdlPainter::CopyPanel(const Cuts& xs, const Cuts& ys, Vector2 pivot, Vector2 ax, Vector2 ay,
                           SDL_Color color, const SpriteAtlas::Sprite& sprite) {
    // The cells' edges exactly as CopyCells rounds them, left to right and top to bottom.
    std::array<float, 4> left{};
    std::array<float, 4> top{};
    for (std::size_t i = 0; i < 4; ++i) {
        left[i] = std::round(pivot.x + ax.x * xs[i].at);
        // The cuts run from the bottom up and the array from the top down, hence 3 - i.
        top[i] = std::round(pivot.y + ay.y * ys[3 - i].at);
    }
    // The key holds the picture, the cell sizes and the tint, but neither position nor alpha, so a
    // panel that moves or fades uses the same texture.
    PanelKey key{&sprite, {}, {color.r, color.g, color.b}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Edges at 10, 18, 92 and 100 give cells of 8, 74 and 8, and a panel 100 wide. The edges
        // are already rounded, so the casts lose nothing.
        key.cells[i] = static_cast<int>(left[i + 1] - left[i]);
        key.cells[i + 3] = static_cast<int>(top[i + 1] - top[i]);
        if (key.cells[i] < 0 || key.cells[i + 3] < 0) {
            return false;  // mirrored: the cells' own copy handles it
        }
    }
    const int width = key.cells[0] + key.cells[1] + key.cells[2];
    const int height = key.cells[3] + key.cells[4] + key.cells[5];
    if (width <= 0 || height <= 0) {
        return true;
    }
    auto found = _panels.find(key);
    if (found == _panels.end()) {
        SDL_Texture* panel = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_TARGET, width, height);
        if (panel == nullptr) {
            return false;
        }
        // The waiting triangles belong to the current target and would otherwise be drawn into the
        // panel.
        FlushShapes();
        SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
        SDL_SetRenderTarget(_renderer, panel);
        _written.SetTarget(width, height);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        _written.Clear();
        // Each cell's tinted texels as they are, alpha and all; blending comes with the copy.
        const Batch batch = _batch;
        // This makes CopyCells write without blending. The alpha of 255 passed to it leaves the
        // item's own alpha for the copy further down.
        _batch = Batch::OpaqueSprite;
        CopyCells(xs, ys, pivot, ax, ay, {color.r, color.g, color.b, 255}, {left[0], top[0]});
        _batch = batch;
        SDL_SetRenderTarget(_renderer, previous);
        // Comes after the old target is bound again, since that is what the clip and the count
        // refer to.
        RestoreCount();
        found = _panels.emplace(key, TextEntry{panel, width, height, 0}).first;
    }
    Use(found->second);
    // Draws what was batched before this item, which lies under the panel. When the panel has just
    // been made the batch is empty already.
    FlushShapes();
    SDL_SetTextureBlendMode(found->second.texture, _batch == Batch::OpaqueSprite
                                                       ? SDL_BLENDMODE_NONE
                                                       : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(found->second.texture, color.a);
    const SDL_FRect at{left[0], top[0], static_cast<float>(width), static_cast<float>(height)};
    SDL_RenderCopyF(_renderer, found->second.texture, nullptr, &at);
    _written.Rect(at);
    return true;
}

// Draws a small turning picture from a texture of it at the nearest kept angle. False means that
// it does not fit the cache, and AddSprite uses triangles.
bool SdlPainter::CopySpun(const DrawItem& item, const SpriteAtlas::Sprite& sprite,
                          const SpaceMap& map, SDL_Color color) {
    if (map.ex.y != 0.0f || map.ey.x != 0.0f) {
        return false;
    }
    // The signs are kept, so a mirrored picture gets a texture of its own. ey.y is normally
    // negative, hence the minus for the height.
    const std::array<int, 2> pixels{static_cast<int>(std::lround(item.size.x * map.ex.x)),
                                    static_cast<int>(std::lround(-item.size.y * map.ey.y))};
    const int width = std::abs(pixels[0]);
    const int height = std::abs(pixels[1]);
    if (width == 0 || height == 0 || width > kMaxSpunPixels || height > kMaxSpunPixels) {
        return false;
    }
    // A step is 360 / 90 = 4 degrees, so 49 degrees gives 12.25 and is shown at step 12, which is
    // 48.
    const float turn = std::fmod(item.rotationDegrees, 360.0f) / (360.0f / kSpinSteps);
    // Brings the step into 0 to 89. 359 degrees rounds to 90 and wraps to 0; -8 degrees gives -2
    // and wraps to 88.
    const int step = static_cast<int>(std::lround(turn) % kSpinSteps + kSpinSteps) % kSpinSteps;
    // Every corner lies within this of the pivot, however the picture turns.
    const int reach = static_cast<int>(std::ceil(
                          std::hypot(static_cast<float>(width), static_cast<float>(height)))) +
                      1;
    // A 30 by 40 picture has a reach of 50 + 1 and a square of 102 on a side, with the pivot in
    // its middle.
    const int side = 2 * reach;
    // As with panels, position and alpha stay out of the key; the alpha is set on the texture at
    // each copy.
    const SpinKey key{&sprite, pixels, step, {color.r, color.g, color.b}};
    auto found = _spins.find(key);
    if (found == _spins.end()) {
        SDL_Texture* spun = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, side, side);
        if (spun == nullptr) {
            return false;
        }
        // Has to happen before the target changes, or earlier items' triangles would end up in
        // this texture.
        FlushShapes();
        // The picture as AddSprite turns it, about the texture's middle, in screen pixels
        // (y down); the texels are written as they are and blended when copied.
        const float radians =
            static_cast<float>(step) * (360.0f / kSpinSteps) * Quaternion::kRadiansPerDegree;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        const float sx = item.size.x < 0.0f ? -1.0f : 1.0f;
        const float sy = item.size.y < 0.0f ? -1.0f : 1.0f;
        const Vector2 ax = (map.ex * cosine + map.ey * sine) * sx;
        const Vector2 ay = (map.ey * cosine - map.ex * sine) * sy;
        const float w = std::fabs(item.size.x);
        const float h = std::fabs(item.size.y);
        const float x0 = -sprite.pivotX * w;
        const float y1 = sprite.pivotY * h;
        const float u0 = sprite.x * _sheet->scale / _sheet->width;
        const float v0 = sprite.y * _sheet->scale / _sheet->height;
        const float du = sprite.w * _sheet->scale / _sheet->width;
        const float dv = sprite.h * _sheet->scale / _sheet->height;
        const auto corner = [&](float x, float y, float u, float v) {
            SDL_Vertex out;
            out.position = {static_cast<float>(reach) + ax.x * x + ay.x * y,
                            static_cast<float>(reach) + ax.y * x + ay.y * y};
            out.color = {color.r, color.g, color.b, 255};
            out.tex_coord = {u, v};
            return out;
        };
        const SDL_Vertex a = corner(x0, y1 - h, u0, v0 + dv);
        const SDL_Vertex b = corner(x0 + w, y1 - h, u0 + du, v0 + dv);
        const SDL_Vertex c = corner(x0 + w, y1, u0 + du, v0);
        const SDL_Vertex d = corner(x0, y1, u0, v0);
        const std::array<SDL_Vertex, 6> quad{a, b, c, a, c, d};
        SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
        SDL_SetRenderTarget(_renderer, spun);
        _written.SetTarget(side, side);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        _written.Clear();
        // Needs no undoing: FlushShapes and CopyCells set the sheet's blend mode themselves before
        // they use it.
        SDL_SetTextureBlendMode(_sheet->texture, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(_renderer, _sheet->texture, quad.data(), static_cast<int>(quad.size()),
                           nullptr, 0);
        _written.Triangles(quad.data(), quad.size());
        SDL_SetRenderTarget(_renderer, previous);
        // Binding the spun texture dropped the clip of the current rectangle; this puts it back.
        RestoreCount();
        SDL_SetTextureBlendMode(spun, SDL_BLENDMODE_BLEND);
        found = _spins.emplace(key, TextEntry{spun, side, side, 0}).first;
    }
    Use(found->second);
    FlushShapes();
    const Vector2 pivot = map.Apply(item.position.XY());
    SDL_SetTextureAlphaMod(found->second.texture, color.a);
    // The pivot is rounded to a whole pixel, so the texture is copied texel for texel and the
    // picture moves in whole pixels.
    const SDL_FRect at{std::round(pivot.x) - static_cast<float>(reach),
                       std::round(pivot.y) - static_cast<float>(reach), static_cast<float>(side),
                       static_cast<float>(side)};
    SDL_RenderCopyF(_renderer, found->second.texture, nullptr, &at);
    _written.Rect(at);
    return true;
}

// Keeps a single stretched picture, told apart by its size and its corner on the sheet. Called
// from CopyCells, which has flushed the batch and rounded the target's edges to whole pixels.
void SdlPainter::CopyStretched(const SDL_Rect& source, const SDL_FRect& target) {
    // An opaque picture (the backdrop) is stretched once per size and then copied pixel for
    // pixel, which costs a software target a fraction of stretching it every frame.
    const int width = static_cast<int>(std::lround(target.w));
    const int height = static_cast<int>(std::lround(target.h));
    Stretched& cache = _stretched;
    // Any difference discards the old texture and makes a new one, so two such pictures in one
    // frame would each push the other out.
    if (cache.texture == nullptr || cache.width != width || cache.height != height ||
        cache.x != source.x || cache.y != source.y) {
        if (cache.texture != nullptr) {
            SDL_DestroyTexture(cache.texture);
        }
        // Stretched beside the sheet's reading when it fills the target, as a backdrop does.
        SDL_Surface* ready = _atlas->TakeStretched(source, width, height);
        // A surface taken from the atlas is this method's to free. Without one, an empty target
        // texture is made and the renderer does the stretching.
        if (ready != nullptr) {
            cache = {SDL_CreateTextureFromSurface(_renderer, ready), width, height, source.x,
                     source.y};
            SDL_FreeSurface(ready);
        } else {
            cache = {
                SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  std::max(1, width), std::max(1, height)),
                width, height, source.x, source.y};
        }
        // Nothing is drawn this time, and as the texture stays null the next call tries again.
        if (cache.texture == nullptr) {
            return;
        }
        if (ready == nullptr) {
            SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
            SDL_SetRenderTarget(_renderer, cache.texture);
            // Smooth sampling is wanted for this one stretch; the sheet goes back to nearest for
            // the other copies.
            SDL_SetTextureScaleMode(_sheet->texture, SDL_ScaleModeLinear);
            SDL_RenderCopy(_renderer, _sheet->texture, &source, nullptr);
            _written.SetTarget(width, height);
            // The copy fills the whole texture, which counts the same as a clear.
            _written.Clear();
            SDL_SetTextureScaleMode(_sheet->texture, SDL_ScaleModeNearest);
            SDL_SetRenderTarget(_renderer, previous);
            RestoreCount();
        }
        SDL_SetTextureBlendMode(cache.texture, SDL_BLENDMODE_NONE);
    }
    // Only the rows the bars above it leave in sight: a full-width copy is all memory traffic.
    const int left = static_cast<int>(target.x);
    const int top = static_cast<int>(target.y);
    for (const auto& [first, end] : RowsInSight(left, top, left + width, top + height)) {
        // The cached texture starts at row 0, so the band's place in it is counted from the
        // picture's top. With the top at 0, a band from 120 to 900 copies 780 rows from row 120.
        const SDL_Rect from{0, first - top, width, end - first};
        const SDL_FRect at{target.x, target.y + static_cast<float>(first - top),
                           static_cast<float>(width), static_cast<float>(end - first)};
        SDL_RenderCopyF(_renderer, cache.texture, &from, &at);
        _written.Rect(at);
    }
}

// Gives the rows of the current picture that no later bar hides, as pairs of first row and end
// row. Only bars at least as wide as the picture count, since a narrower one leaves parts of its
// rows in sight.
std::vector<std::pair<int, int>> SdlPainter::RowsInSight(int left, int top, int right,
                                                         int bottom) const {
    std::vector<std::pair<int, int>> hidden;
    for (const auto& [index, box] : _bars) {
        if (index > _item && box.left <= static_cast<float>(left) &&
            box.right >= static_cast<float>(right)) {
            hidden.emplace_back(static_cast<int>(box.top), static_cast<int>(box.bottom));
        }
    }
    std::sort(hidden.begin(), hidden.end());
    std::vector<std::pair<int, int>> rows;
    // The first row not yet settled. For rows 0 to 1000 with bars at 0 to 100 and 900 to 1000, it
    // moves to 100, the band 100 to 900 is added, and it reaches 1000, where the loop stops.
    int from = top;
    for (const auto& [first, end] : hidden) {
        if (first > from) {
            rows.emplace_back(from, std::min(first, bottom));
        }
        // The max keeps a bar that lies inside an earlier one from moving this back up.
        from = std::max(from, end);
        if (from >= bottom) {
            break;
        }
    }
    if (from < bottom) {
        rows.emplace_back(from, bottom);
    }
    std::erase_if(rows, [](const auto& band) { return band.second <= band.first; });
    return rows;
}

// Cuts each stretch into equal pieces of at most kMaxSpritePiece pixels and places the texture
// coordinates in step, so the picture looks the same. 600 pixels give ceil(600 / 256) = 3 pieces
// of 200. A stretch without length still gives one piece.
void SdlPainter::Subdivide(Cuts& cuts, float pixelsPerUnit) {
    Cuts out;
    out.push_back(cuts.front());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Cut& from = cuts[i];
        const Cut& to = cuts[i + 1];
        const float pixels = std::fabs(to.at - from.at) * pixelsPerUnit;
        const int pieces = std::max(1, static_cast<int>(std::ceil(pixels / kMaxSpritePiece)));
        for (int k = 1; k <= pieces; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(pieces);
            out.push_back({from.at + (to.at - from.at) * t, from.uv + (to.uv - from.uv) * t});
        }
    }
    cuts = std::move(out);
}

// Triangles in the batch share one texture and blend mode, so a change of kind draws the waiting
// ones first. Has to be called before vertices are added.
void SdlPainter::StartBatch(Batch batch) {
    if (batch != _batch) {
        FlushShapes();
        _batch = batch;
    }
}

// Draws the waiting triangles and empties the batch. It has to run before anything is drawn
// directly and before the clip or the render target changes, or the triangles come out in the
// wrong order or place.
void SdlPainter::FlushShapes() {
    if (_vertices.empty()) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (_batch == Batch::Sprite || _batch == Batch::OpaqueSprite) {
        texture = _sheet->texture;
        SDL_SetTextureBlendMode(
            texture, _batch == Batch::OpaqueSprite ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else {
        // Only the software renderer gains from unblended fills.
        SDL_SetRenderDrawBlendMode(_renderer, _batch == Batch::Opaque && _softwareRenderer
                                                  ? SDL_BLENDMODE_NONE
                                                  : SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                       nullptr, 0);
    _written.Triangles(_vertices.data(), _vertices.size());
    _vertices.clear();
}

namespace {

// A decimal point between two digits, where the game font's small period would otherwise sit
// against its neighbours ("39.4K" read as "394K"): a little room on each side of it.
bool DecimalPointAt(const std::string& text, std::size_t at) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The bounds are tested before the neighbours are read. A point at either end, as in ".5" or
    // "3.", does not count.
    return text[at] == '.' && at > 0 && at + 1 < text.size() && digit(text[at - 1]) &&
           digit(text[at + 1]);
}

// Eight hundredths of the size, and at least one pixel: 24 points give 1.92, so 2 pixels, and 10
// points give 1.
int PointRoom(int points) {
    return std::max(1, static_cast<int>(std::lround(0.08f * static_cast<float>(points))));
}

// Below this size the game font's narrow letters touch ("Balance" ending in a ligature, "co"
// read as "oo"): each character gets a pixel of its own either side.
constexpr int kTrackedBelowPoints = 14;

// One line drawn as the font draws it, in runs: every character when `tracked`, else the
// stretches between decimal points. A decimal point gets `room` clear pixels either side, a
// tracked character one. White on clear, ARGB.
SDL_Surface* RenderSpacedLine(TTF_Font* font, const std::string& text, int room, bool tracked) {
    // Filled in step with gaps: entry i of one belongs to entry i of the other.
    std::vector<std::string> runs;
    std::vector<int> gaps;  // clear pixels before each run
    std::string run;
    int gap = 0;
    // Ends the run being gathered and sets the gap before the one after it; the line's first run
    // gets none. With no run gathered it does nothing, so the room after a decimal point is not
    // replaced by a tracked character's single pixel.
    const auto flush = [&](int next) {
        if (!run.empty()) {
            runs.push_back(run);
            gaps.push_back(runs.size() == 1 ? 0 : gap);
            run.clear();
            gap = next;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (DecimalPointAt(text, i)) {
            // With a room of 2, "12.5" becomes "12", "." and "5" with gaps of 0, 2 and 2.
            flush(room);
            runs.emplace_back(".");
            gaps.push_back(room);
            gap = room;
            continue;
        }
        // A UTF-8 character starts at any byte that is not a continuation byte.
        if (tracked && (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Continuation bytes do not come here and join the run, so a character of several
            // bytes is not split.
            flush(1);
        }
        run += text[i];
    }
    flush(0);
    const SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Surface*> drawn(runs.size(), nullptr);
    int width = 0;
    int height = TTF_FontHeight(font);
    bool failed = false;
    // Stops at the first run that cannot be drawn. The rest stay null, and the whole line is given
    // up.
    for (std::size_t i = 0; i < runs.size() && !failed; ++i) {
        drawn[i] = TTF_RenderUTF8_Blended(font, runs[i].c_str(), white);
        failed = drawn[i] == nullptr;
        if (!failed) {
            width += gaps[i] + drawn[i]->w;
            height = std::max(height, drawn[i]->h);
        }
    }
    SDL_Surface* line =
        failed ? nullptr
               : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (line != nullptr) {
        SDL_FillRect(line, nullptr, 0);
        int x = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            x += gaps[i];
            SDL_Rect at{x, 0, drawn[i]->w, drawn[i]->h};
            // The run's pixels are written as they are, alpha included, instead of being blended
            // onto the clear line.
            SDL_SetSurfaceBlendMode(drawn[i], SDL_BLENDMODE_NONE);
            SDL_BlitSurface(drawn[i], nullptr, line, &at);
            x += drawn[i]->w;
        }
    }
    // Runs on failure too; SDL ignores a null surface here. The finished line belongs to the
    // caller.
    for (SDL_Surface* piece : drawn) {
        SDL_FreeSurface(piece);
    }
    return line;
}

}  // namespace

// Gives the font at a size, opening it on first use. A size that fails to open is not remembered,
// so the next call tries again.
TTF_Font* SdlPainter::Font(int points) {
    auto found = _fonts.find(points);
    if (found == _fonts.end()) {
        // Texts already rendered hold their own pixels, so closing a font takes nothing from them.
        if (_fonts.size() >= kMaxFonts) {
            auto oldest =
                std::min_element(_fonts.begin(), _fonts.end(), [](const auto& a, const auto& b) {
                    return a.second.lastFrame < b.second.lastFrame;
                });
            TTF_CloseFont(oldest->second.font);
            _fonts.erase(oldest);
        }
        TTF_Font* font = TTF_OpenFont(_fontPath.c_str(), points);
        if (font == nullptr) {
            return nullptr;
        }
        // The face's own hints, at the size the text is seen: each glyph is drawn once at that
        // size, never scaled down from a larger one.
        TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
        found = _fonts.emplace(points, FontEntry{font, _frame}).first;
    }
    found->second.lastFrame = _frame;
    return found->second.font;
}

// Gives the white texture for a text, made on first use, or null if any step fails. The entry
// belongs to the cache and stays at least until the Sweep that ends the frame.
const SdlPainter::TextEntry* SdlPainter::Text(const TextKey& key) {
    auto found = _texts.find(key);
    if (found != _texts.end()) {
        Use(found->second);
        return &found->second;
    }
    TTF_Font* font = Font(key.points);
    if (font == nullptr) {
        return nullptr;
    }
    // The alignment is a setting of the font, which all texts of this size share, so it is set
    // again before each rendering.
    TTF_SetFontWrappedAlign(font, WrappedAlign(key.align));
    // Drawn white and tinted when copied, so a colour change needs no new texture.
    const SDL_Color white{255, 255, 255, 255};
    const bool tracked = key.points < kTrackedBelowPoints;
    bool spaced = tracked;
    for (std::size_t i = 0; i < key.text.size() && !spaced; ++i) {
        spaced = DecimalPointAt(key.text, i);
    }
    // RenderSpacedLine lays out one line, so text that wraps or holds a line break is drawn the
    // plain way, even with a decimal point in it.
    spaced = spaced && key.wrapPixels == 0 && key.text.find('\n') == std::string::npos;
    SDL_Surface* surface =
        spaced ? RenderSpacedLine(font, key.text, PointRoom(key.points), tracked)
               : TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white,
                                                static_cast<Uint32>(std::max(0, key.wrapPixels)));
    if (surface == nullptr) {
        return nullptr;
    }
    // ComposeInk reads four bytes a pixel with alpha in the top one, so the layout is fixed here
    // whatever the font library returned.
    SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (glyphs == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, glyphs);
    if (texture == nullptr) {
        SDL_FreeSurface(glyphs);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The entry takes over both the texture and the surface. The surface stays because ComposeInk
    // needs its pixels for each new tint or shadow.
    TextEntry& made =
        _texts.emplace(key, TextEntry{texture, glyphs->w, glyphs->h, _frame, glyphs}).first->second;
    Use(made);
    return &made;
}

std::size_t SdlPainter::InkKeyHash::operator()(const InkKey& key) const {
    std::size_t h = TextKeyHash{}(key.text);
    // Three bytes side by side in one number: 255, 128, 0 becomes 0xFF8000.
    const std::size_t tint = static_cast<std::size_t>(key.tint[0]) << 16 |
                             static_cast<std::size_t>(key.tint[1]) << 8 | key.tint[2];
    for (const std::size_t part :
         {tint, static_cast<std::size_t>(key.shadow[0]), static_cast<std::size_t>(key.shadow[1]),
          static_cast<std::size_t>(key.shadowed)}) {
        h ^= part + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return h;
}

// Paints the tinted glyphs and their shadow into one new surface, so the text takes a single copy
// to draw. The surface grows to the right and down by the shadow's offset. The caller frees it;
// null means it could not be made.
SDL_Surface* SdlPainter::ComposeInk(const SDL_Surface& glyphs, const InkKey& key) {
    const int dx = key.shadowed ? std::max(0, key.shadow[0]) : 0;
    const int dy = key.shadowed ? std::max(0, key.shadow[1]) : 0;
    SDL_Surface* ink = SDL_CreateRGBSurfaceWithFormat(0, glyphs.w + dx, glyphs.h + dy, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (ink == nullptr) {
        return nullptr;
    }
    // Outside the glyphs there is nothing, which the lookups for the shadow and for the added rows
    // and columns rely on. Only the alpha is read, as the glyphs are white and the colour comes
    // from the key.
    const auto alphaAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= glyphs.w || y >= glyphs.h) {
            return 0.0f;
        }
        // Rows are found through the pitch, which may be more than the width times four.
        const auto* row = static_cast<const Uint8*>(glyphs.pixels) + y * glyphs.pitch;
        Uint32 pixel = 0;
        SDL_memcpy(&pixel, row + x * 4, sizeof pixel);
        return static_cast<float>(pixel >> 24) / 255.0f;
    };
    const std::array<float, 3> tint{key.tint[0] / 255.0f, key.tint[1] / 255.0f,
                                    key.tint[2] / 255.0f};
    const std::array<float, 3> shade{kShadowColor[0] / 255.0f, kShadowColor[1] / 255.0f,
                                     kShadowColor[2] / 255.0f};
    for (int y = 0; y < ink->h; ++y) {
        auto* row = static_cast<Uint8*>(ink->pixels) + y * ink->pitch;
        for (int x = 0; x < ink->w; ++x) {
            // The glyphs over their shadow, as the two copies would lay them on the target.
            const float g = alphaAt(x, y);
            const float s = key.shadowed ? kShadowAlpha * alphaAt(x - dx, y - dy) : 0.0f;
            // The glyph covers its share and the shadow fills part of what is left: g = 0.5 over a
            // full shadow of 0.55 gives 0.5 + 0.55 * 0.5 = 0.775.
            const float a = g + s * (1.0f - g);
            Uint32 pixel = 0;
            if (a > 0.0f) {
                std::array<Uint8, 3> c{};
                for (std::size_t i = 0; i < 3; ++i) {
                    // The weighted colours are divided by the total alpha because the copy
                    // multiplies by it again. Pixels with no alpha are skipped above, so this does
                    // not divide by zero.
                    c[i] = Channel((tint[i] * g + shade[i] * s * (1.0f - g)) / a);
                }
                pixel = static_cast<Uint32>(Channel(a)) << 24 | static_cast<Uint32>(c[0]) << 16 |
                        static_cast<Uint32>(c[1]) << 8 | c[2];
            }
            SDL_memcpy(row + x * 4, &pixel, sizeof pixel);
        }
    }
    return ink;
}

// Gives the tinted texture for a text, made from its glyphs on first use. The alpha is no part of
// the key and is set at each copy, so fading text does not fill the cache.
const SdlPainter::TextEntry* SdlPainter::Ink(const InkKey& key, const TextEntry& text) {
    auto found = _inks.find(key);
    if (found == _inks.end()) {
        SDL_Surface* ink = ComposeInk(*text.glyphs, key);
        if (ink == nullptr) {
            return nullptr;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, ink);
        // Reads the size while the surface still exists; it is freed on the next line.
        const TextEntry entry{texture, ink->w, ink->h, _frame};
        SDL_FreeSurface(ink);
        if (texture == nullptr) {
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        found = _inks.emplace(key, entry).first;
    }
    Use(found->second);
    return &found->second;
}

// Finds the text's texture and where it goes. Reach and DrawText both ask here, so the box that is
// repainted and the pixels that are drawn agree. Nothing comes back without a font, text or a
// positive size, or when the text would be under one point.
std::optional<SdlPainter::TextPlace> SdlPainter::PlaceText(const DrawItem& item,
                                                           const SpaceMap& map) {
    if (!_ttf || item.text.empty() || item.textSize <= 0.0f) {
        return std::nullopt;
    }
    const float scale = map.PixelsPerUnit();
    const float lineHeight = item.textSize * scale;
    const int points = static_cast<int>(std::lround(lineHeight * _pointsPerLineHeight));
    if (points < 1) {
        return std::nullopt;
    }
    const float boxWidth = std::fabs(item.size.x) * scale;
    // In the key a wrap width of 0 means no wrapping, so a wrapped item whose box is under a pixel
    // wide uses 1.
    TextKey key{item.text, std::min(points, kMaxPoints),
                item.wrap ? std::max(1, static_cast<int>(boxWidth)) : 0, item.align};
    const TextEntry* entry = Text(key);
    if (entry == nullptr) {
        return std::nullopt;
    }
    // Past the largest font size the texture is stretched rather than rendered ever larger.
    const float stretch = points > kMaxPoints ? static_cast<float>(points) / kMaxPoints : 1.0f;
    const float width = static_cast<float>(entry->width) * stretch;
    const float height = static_cast<float>(entry->height) * stretch;
    // An item without a width has its text for a box, and then all three alignments put the text's
    // middle at the position.
    const float box = boxWidth > 0.0f ? boxWidth : width;
    // The left edge measured from the item's centre. Text 80 wide in a box of 200 starts at -100
    // when aligned left, at -40 in the centre and at 20 when aligned right.
    float left = -0.5f * width;
    if (item.align == DrawItem::Align::Left) {
        left = -0.5f * box;
    } else if (item.align == DrawItem::Align::Right) {
        left = 0.5f * box - width;
    }
    const Vector2 centre = map.Apply(item.position.XY());
    // The pivot is the item's centre seen from the text's top-left corner, so aligned text turns
    // about its box and not about itself. The shadow drops at least one pixel.
    return TextPlace{
        std::move(key),         entry,   {centre.x + left, centre.y - 0.5f * height, width, height},
        {-left, 0.5f * height}, stretch, std::max(1.0f, kShadowDrop * lineHeight)};
}

// Level text at its rendered size is one copy of a ready tinted texture. Turned or stretched text,
// or text whose tinted texture could not be made, is drawn as a shadow and then the glyphs.
void SdlPainter::DrawText(const DrawItem& item, const SpaceMap& map) {
    std::optional<TextPlace> place = PlaceText(item, map);
    if (!place) {
        return;
    }
    const TextEntry* entry = place->entry;
    const SDL_Color tint = ToSdl(item.color);
    // Items with the same text share this white texture, so the tint and alpha are set anew for
    // each.
    SDL_SetTextureColorMod(entry->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(entry->texture, tint.a);
    TextKey& key = place->key;
    const SDL_FRect& target = place->target;
    const SDL_FPoint& pivot = place->pivot;
    const float stretch = place->stretch;
    const float width = target.w;
    const float height = target.h;
    const float luminance = 0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b;
    // Yellow weighs 0.3 + 0.59 = 0.89 and gets a shadow; pure blue weighs 0.11 and gets none.
    const bool shadowed = luminance >= kShadowFromLuminance && tint.a > 0;
    const float drop = place->drop;
    if (item.rotationDegrees == 0.0f && stretch == 1.0f) {
        // The copies land on whole pixels, so the shadow's offset is what the rounding leaves.
        const std::array<int, 2> offset{
            static_cast<int>(target.x + 0.5f * drop) - static_cast<int>(target.x),
            static_cast<int>(target.y + drop) - static_cast<int>(target.y)};
        // The offset depends on where the text falls between pixels: with a drop of 2.5, a top at
        // 10.7 gives 13 - 10 = 3 and one at 10.2 gives 12 - 10 = 2, each with its own texture. The
        // text key is moved from here, and the code below does without it.
        const InkKey inkKey{std::move(key), {tint.r, tint.g, tint.b}, offset, shadowed};
        if (const TextEntry* ink = Ink(inkKey, *entry)) {
            SDL_SetTextureAlphaMod(ink->texture, tint.a);
            // On whole pixels, as the software target puts them: a GL target sampling the glyphs
            // between pixels would smear or drop their thin strokes.
            const SDL_FRect at{std::floor(target.x), std::floor(target.y),
                               static_cast<float>(ink->width), static_cast<float>(ink->height)};
            SDL_RenderCopyF(_renderer, ink->texture, nullptr, &at);
            _written.Rect(at);
            return;
        }
    }
    if (shadowed) {
        const SDL_FRect shadow{target.x + 0.5f * drop, target.y + drop, width, height};
        // The shadow is the same white texture in the shadow's colour, so the text's tint has to
        // be put back afterwards.
        SDL_SetTextureColorMod(entry->texture, kShadowColor[0], kShadowColor[1], kShadowColor[2]);
        SDL_SetTextureAlphaMod(entry->texture, Channel(kShadowAlpha * item.color.a));
        SDL_RenderCopyExF(_renderer, entry->texture, nullptr, &shadow, -item.rotationDegrees,
                          &pivot, SDL_FLIP_NONE);
        _written.Rect(shadow);
        SDL_SetTextureColorMod(entry->texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(entry->texture, tint.a);
    }
    // Counter-clockwise on screen; SDL turns clockwise.
    SDL_RenderCopyExF(_renderer, entry->texture, nullptr, &target, -item.rotationDegrees, &pivot,
                      SDL_FLIP_NONE);
    _written.Rect(target);
}

// Called once the frame's target is bound again after drawing into a cached texture. It points the
// count back at the target and restores the clip, without which the rest of the pass would draw
// outside its rectangle.
void SdlPainter::RestoreCount() {
    _written.SetTarget(static_cast<int>(_targetSize.x), static_cast<int>(_targetSize.y));
    // Binding a texture drops the clip.
    if (_clip != nullptr) {
        SDL_RenderSetClipRect(_renderer, _clip);
        _written.SetClip(_clip);
    }
}

// Frees cached textures that have gone unused, every kTextFrames frames, or at once when the white
// or the tinted texts are over their limit.
void SdlPainter::Sweep() {
    const bool full = _texts.size() > kMaxTexts || _inks.size() > kMaxTexts;
    if (!full && _frame % kTextFrames != 0) {
        return;
    }
    // When a cache is too full, just what this frame used stays. Otherwise it is what the last 60
    // frames used: at frame 120, entries last used in frame 60 or later. The test for the early
    // frames keeps the unsigned subtraction from wrapping.
    const std::uint64_t keepFrom =
        full ? _frame : (_frame > kTextFrames ? _frame - kTextFrames : 0);
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (it->second.lastFrame < keepFrom) {
            SDL_DestroyTexture(it->second.texture);
            SDL_FreeSurface(it->second.glyphs);
            // erase returns the next entry, so the loop moves on by itself only when it keeps one.
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _inks.begin(); it != _inks.end();) {
        if (it->second.lastFrame < keepFrom) {
            SDL_DestroyTexture(it->second.texture);
            it = _inks.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _panels.begin(); it != _panels.end();) {
        if (it->second.lastFrame < keepFrom) {
            SDL_DestroyTexture(it->second.texture);
            it = _panels.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _spins.begin(); it != _spins.end();) {
        if (it->second.lastFrame < keepFrom) {
            SDL_DestroyTexture(it->second.texture);
            it = _spins.erase(it);
        } else {
            ++it;
        }
    }
}

// Frees the panels and the spun pictures, whose keys point at sprites of the current atlas. The
// maps are emptied as well, so that nothing frees the same textures again. A record in _seen may
// still point at these entries, so UseAtlas clears it too.
void SdlPainter::DropPanels() {
    for (auto& [key, entry] : _panels) {
        SDL_DestroyTexture(entry.texture);
    }
    _panels.clear();
    for (auto& [key, entry] : _spins) {
        SDL_DestroyTexture(entry.texture);
    }
    _spins.clear();
}

}  // namespace slicefall
