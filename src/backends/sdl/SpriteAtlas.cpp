/*
 * Turns an index file and two sheet pictures into renderer textures, reading a sheet ahead on a
 * worker thread where the build has threads. The constructor parses only the index. Prepare may
 * start one background read, whose result is collected by SheetFor or, failing that, by the
 * destructor. SheetFor answers with the texture it already has, else with the one from the
 * background read, else by loading the file on the spot. Stretched pictures reach _stretched only
 * when the read is collected, so TakeStretched finds none of them before that.
 */
#include "backends/sdl/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace slicefall {

namespace {

// A page of the browser build has no threads (trying to start one takes the page down): there
// the sheet is read, and the backdrop stretched by the GPU, when first drawn.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kReadsAhead = false;
#else
constexpr bool kReadsAhead = true;
#endif

}  // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer, const std::string& folder)
    : _renderer(renderer), _folder(folder) {
    const std::string path = (std::filesystem::path(folder) / "atlas.json").string();
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read the sprite atlas " + path);
    }
    try {
        const nlohmann::json index = nlohmann::json::parse(in);
        // Position, size, tint and opaque are required: at() throws when one is missing, and the
        // catch below turns that into an error naming the file. The other fields keep their
        // defaults when absent.
        for (const auto& [name, entry] : index.at("sprites").items()) {
            Sprite sprite;
            sprite.x = entry.at("x").get<float>();
            sprite.y = entry.at("y").get<float>();
            sprite.w = entry.at("w").get<float>();
            sprite.h = entry.at("h").get<float>();
            sprite.tint = entry.at("tint").get<bool>();
            sprite.opaque = entry.at("opaque").get<bool>();
            sprite.spins = entry.value("spins", false);
            if (entry.contains("pivot")) {
                const auto pivot = entry.at("pivot").get<std::array<float, 2>>();
                // The index gives the pivot in pixels and the sprite keeps it as a share of its
                // size: 16 in a sprite 64 wide becomes 0.25.
                sprite.pivotX = pivot[0] / sprite.w;
                sprite.pivotY = pivot[1] / sprite.h;
            }
            if (entry.contains("slice")) {
                sprite.slice = entry.at("slice").get<std::array<float, 4>>();
            }
            _sprites.emplace(name, sprite);
        }
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error("cannot read the sprite atlas " + path + ": " + error.what());
    }
}

SpriteAtlas::~SpriteAtlas() {
    // A read nobody collected still owns surfaces. get() waits for the worker to end, then its
    // sheet is freed here and its stretched pictures join those freed below.
    if (_loading.valid()) {
        Loaded loaded = _loading.get();
        SDL_FreeSurface(loaded.sheet);
        _stretched.insert(_stretched.end(), loaded.stretched.begin(), loaded.stretched.end());
    }
    for (Stretched& stretched : _stretched) {
        SDL_FreeSurface(stretched.surface);
    }
    for (Sheet& sheet : _sheets) {
        if (sheet.texture != nullptr) {
            SDL_DestroyTexture(sheet.texture);
        }
    }
}

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view name) const {
    // The map's transparent hash takes the view as it is, with no temporary string. The pointer
    // handed out stays good for the atlas's lifetime, because the map is filled in the constructor
    // and not changed afterwards.
    const auto found = _sprites.find(name);
    return found != _sprites.end() ? &found->second : nullptr;
}

std::string SpriteAtlas::SheetPath(int which) const {
    return (std::filesystem::path(_folder) / (which == 1 ? "atlas@2x.png" : "atlas@1x.png"))
        .string();
}

void SpriteAtlas::Prepare(float displayScale, int targetWidth, int targetHeight) {
    const int which = Which(displayScale);
    // One read at a time: while an earlier one is uncollected, even for the other scale, this call
    // does nothing. Nor is there anything to do once the sheet has its texture.
    if (!kReadsAhead || _loading.valid() ||
        _sheets[static_cast<std::size_t>(which)].texture != nullptr) {
        return;
    }
    const float scale = which == 1 ? 2.0f : 1.0f;
    std::vector<SDL_Rect> sources;
    for (const auto& [name, sprite] : _sprites) {
        if (sprite.opaque && !sprite.Sliced()) {
            // Index positions are in 1x pixels, so they are scaled to the sheet being read: x =
            // 10.5 becomes 21 on the 2x sheet and rounds to 11 on the 1x one. TakeStretched
            // compares these rectangles exactly, so its caller has to round the same way.
            sources.push_back({static_cast<int>(std::lround(sprite.x * scale)),
                               static_cast<int>(std::lround(sprite.y * scale)),
                               static_cast<int>(std::lround(sprite.w * scale)),
                               static_cast<int>(std::lround(sprite.h * scale))});
        }
    }
    _preparing = which;
    _stretchedWidth = targetWidth;
    _stretchedHeight = targetHeight;
    // The worker gets its own copies of the path and rectangles and never touches this object, so
    // no lock is needed. The async policy makes it start now; a deferred one would do all the work
    // inside get().
    _loading =
        std::async(std::launch::async, [path = SheetPath(which), sources = std::move(sources),
                                        targetWidth, targetHeight]() mutable {
            Loaded loaded = Load(path, std::move(sources), targetWidth, targetHeight);
            // SDL keeps an error text per thread and frees it only for threads it started itself.
            SDL_TLSCleanup();
            return loaded;
        });
}

// Runs on the worker, so failures are returned and not thrown: a null sheet comes with the error
// text, which is copied here because SDL keeps it per thread. A picture that cannot be stretched
// is merely left out, and the sheet still counts as loaded.
SpriteAtlas::Loaded SpriteAtlas::Load(const std::string& path, std::vector<SDL_Rect> sources,
                                      int width, int height) {
    Loaded loaded;
    SDL_Surface* read = IMG_Load(path.c_str());
    if (read == nullptr) {
        loaded.error = IMG_GetError();
        return loaded;
    }
    // In the format the textures and the target use, so neither the copy to a texture nor the
    // stretch has to convert.
    loaded.sheet = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(read);
    if (loaded.sheet == nullptr) {
        loaded.error = SDL_GetError();
        return loaded;
    }
    // Without a positive target size there is nothing to stretch to, and the sheet alone is
    // returned.
    if (width <= 0 || height <= 0) {
        return loaded;
    }
    for (SDL_Rect source : sources) {
        SDL_Surface* stretched =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (stretched == nullptr) {
            continue;
        }
        // As the software renderer stretches an unblended copy with linear sampling.
        if (SDL_SoftStretchLinear(loaded.sheet, &source, stretched, nullptr) != 0) {
            SDL_FreeSurface(stretched);
            continue;
        }
        loaded.stretched.push_back({source, stretched});
    }
    return loaded;
}

const SpriteAtlas::Sheet& SpriteAtlas::SheetFor(float displayScale) {
    const int which = Which(displayScale);
    Sheet& sheet = _sheets[static_cast<std::size_t>(which)];
    if (sheet.texture != nullptr) {
        return sheet;
    }
    const std::string path = SheetPath(which);
    if (_loading.valid() && _preparing == which) {
        // Blocks until the worker is done and leaves _loading empty, so Prepare can start another
        // read. If this one failed, the next call for the scale loads the file directly.
        Loaded loaded = _loading.get();
        // Taken over before the throws below, so that the destructor frees them whatever happens
        // to the sheet.
        _stretched.insert(_stretched.end(), loaded.stretched.begin(), loaded.stretched.end());
        if (loaded.sheet == nullptr) {
            throw std::runtime_error("cannot load the sprite atlas " + path + ": " + loaded.error);
        }
        // Textures belong to the renderer's thread: made here, from what the reading decoded.
        SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, loaded.sheet);
        SDL_FreeSurface(loaded.sheet);
        if (texture == nullptr) {
            throw std::runtime_error("cannot load the sprite atlas " + path + ": " +
                                     SDL_GetError());
        }
        return Keep(which, texture);
    }
    SDL_Texture* texture = IMG_LoadTexture(_renderer, path.c_str());
    if (texture == nullptr) {
        throw std::runtime_error("cannot load the sprite atlas " + path + ": " + IMG_GetError());
    }
    return Keep(which, texture);
}

// Each picture can be taken once: it leaves the list with its ownership, and a second request for
// the same source gets nothing. Only the exact size last given to Prepare matches.
SDL_Surface* SpriteAtlas::TakeStretched(const SDL_Rect& source, int width, int height) {
    if (width != _stretchedWidth || height != _stretchedHeight) {
        return nullptr;
    }
    const auto found = std::find_if(_stretched.begin(), _stretched.end(), [&](const auto& s) {
        return s.source.x == source.x && s.source.y == source.y && s.source.w == source.w &&
               s.source.h == source.h;
    });
    if (found == _stretched.end()) {
        return nullptr;
    }
    SDL_Surface* surface = found->surface;
    _stretched.erase(found);
    return surface;
}

const SpriteAtlas::Sheet& SpriteAtlas::Keep(int which, SDL_Texture* texture) {
    Sheet& sheet = _sheets[static_cast<std::size_t>(which)];
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The sheet of the display's scale is drawn close to its own size, where the nearest texel
    // looks as good as a blend of four and costs a software target far less.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    // Filling the slot is what makes later SheetFor calls return early. The slot sits in a fixed
    // array, so the reference stays valid as long as the atlas does.
    sheet = {texture, which == 1 ? 2.0f : 1.0f, static_cast<float>(width),
             static_cast<float>(height)};
    return sheet;
}

}  // namespace slicefall
