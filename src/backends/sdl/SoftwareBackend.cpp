/*
 * Paints draw lists into a 32-bit surface in memory and reads the results back from that same
 * surface. The constructor builds a chain, the surface, a software renderer over it and a painter
 * over the renderer, which Target takes down in reverse. Draw works out the world and screen maps,
 * has the painter paint and then presents; SaveScreenshot and PixelAt read the surface's pixels
 * directly. SaveScreenshot throws until a Draw has finished.
 */
#include "backends/sdl/SoftwareBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "backends/sdl/SdlPainter.h"
#include "engine/scene/Screen.h"

namespace slicefall {

struct SoftwareBackend::Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;

    ~Target() {
        painter.reset();  // its textures belong to the renderer
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        // Freed last, since the renderer draws into this surface until it is destroyed.
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
};

SoftwareBackend::SoftwareBackend(int width, int height, const std::string& fontPath)
    : _target(std::make_unique<Target>()) {
    // A throw from here on still runs ~Target, because _target is already built; its null checks
    // let it free a half-made chain.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("offscreen picture needs a positive size");
    }
    _target->surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_target->surface == nullptr) {
        throw std::runtime_error(std::string("cannot make the offscreen picture: ") +
                                 SDL_GetError());
    }
    _target->renderer = SDL_CreateSoftwareRenderer(_target->surface);
    if (_target->renderer == nullptr) {
        throw std::runtime_error(std::string("cannot start the software renderer: ") +
                                 SDL_GetError());
    }
    _target->painter = std::make_unique<SdlPainter>(_target->renderer, fontPath);
}

// Defaulted here, where Target is a complete type that unique_ptr can delete.
SoftwareBackend::~SoftwareBackend() = default;

int SoftwareBackend::Width() const {
    return _target->surface->w;
}

int SoftwareBackend::Height() const {
    return _target->surface->h;
}

std::size_t SoftwareBackend::CachedTextCount() const {
    return _target->painter->CachedTextCount();
}

double SoftwareBackend::PixelsWritten() const {
    return _target->painter->PixelsWritten();
}

void SoftwareBackend::UseAtlas(const std::string& folder) {
    _target->painter->UseAtlas(folder);
}

void SoftwareBackend::Draw(const DrawList& list, const Camera* camera) {
    const Vector2 target{static_cast<float>(Width()), static_cast<float>(Height())};
    Vector2 screen = target;
    if (list.screen != nullptr) {
        screen = {static_cast<float>(list.screen->width), static_cast<float>(list.screen->height)};
    }
    const auto world = SdlPainter::WorldMap(camera, screen, target);
    _target->painter->Paint(list, world ? &*world : nullptr, SdlPainter::ScreenMap(screen, target),
                            ClearColor());
    // SDL may queue draw calls; presenting runs them, so the surface holds the finished frame
    // before anything reads it.
    SDL_RenderPresent(_target->renderer);
    _drawn = true;
}

void SoftwareBackend::SaveScreenshot(const std::string& path) {
    if (!_drawn) {
        throw std::runtime_error("cannot write screenshot " + path + ": no frame was drawn");
    }
    if (IMG_SavePNG(_target->surface, path.c_str()) != 0) {
        throw std::runtime_error("cannot write screenshot " + path + ": " + IMG_GetError());
    }
}

Color SoftwareBackend::PixelAt(int x, int y) const {
    const SDL_Surface* surface = _target->surface;
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        throw std::out_of_range("pixel outside the offscreen picture");
    }
    // Surface rows run from the top down while y counts from the bottom: at height 960, y 0 is row
    // 959 and y 959 is row 0.
    const int row = surface->h - 1 - y;
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    Uint32 value = 0;
    // The pitch is a row's length in bytes and may exceed width * 4, so rows are stepped by it.
    SDL_memcpy(&value, pixels + row * surface->pitch + x * 4, sizeof value);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace slicefall
