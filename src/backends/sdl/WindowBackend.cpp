#include "backends/sdl/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backends/sdl/SdlInputSource.h"
#include "backends/sdl/SdlPainter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"

namespace slicefall {

namespace {

// As the painter rounds, so the first frame's colour is the next one's.
Uint8 ToByte(float channel) {
    // The cast drops the fraction, so adding a half rounds to the nearest: 0.5 gives 127.5, then
    // 128, while 1.0 gives 255.5 and stays 255. Clamping first keeps the result within a byte.
    return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The name of the GL renderer behind the window's renderer, or empty when it draws without GL.
std::string GlRendererName() {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string{};
}

// Mesa's rasterisers on the CPU (what a machine without a GPU, or a virtual display, offers).
bool IsSoftwareGl(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* mark : {"llvmpipe", "softpipe", "software rasterizer", "swrast"}) {
        if (name.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

struct WindowBackend::Window {
    bool sdl = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    std::shared_ptr<SdlInputSource::Link> link = std::make_shared<SdlInputSource::Link>();
    // The last frame, kept so a screenshot can draw it again: after presenting, what the
    // window's back buffer holds is undefined.
    DrawList last;
    std::optional<SdlPainter::SpaceMap> lastWorld;
    SdlPainter::SpaceMap lastScreen;
    bool drawn = false;
    // A software renderer's window surface is made anew when the window changes size, holding
    // nothing of the last frame.
    bool surfaceReplaced = false;
    bool watching = false;

    ~Window() {
        if (watching) {
            SDL_DelEventWatch(WindowBackend::OnWindowEvent, this);
        }
        link->open = false;
        link->window = nullptr;
        link->renderer = nullptr;
        painter.reset();  // its textures belong to the renderer
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (sdl) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }

    // Measured in the renderer's pixels, not window units: on a high-density display an 800x600
    // window may have a 1600x1200 target.
    Vector2 TargetSize() const {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        return {static_cast<float>(width), static_cast<float>(height)};
    }
};

WindowBackend::WindowBackend(Engine& engine, const std::string& title, const std::string& fontPath,
                             int width, int height)
    : _window(std::make_unique<Window>()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    _window->sdl = true;
    // Without a display SDL quietly falls back to a driver that shows nothing; such a driver
    // is only taken when asked for by name.
    const std::string_view driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : std::string_view{};
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        throw std::runtime_error("no display to show a window on");
    }
    _window->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window->window == nullptr) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    // Any renderer SDL can give, the display's own first; presenting waits for the refresh.
    _window->renderer = SDL_CreateRenderer(_window->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (_window->renderer == nullptr) {
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    }
    // Something on screen at once, in the colour every frame starts from: the font and
    // whatever the game builds next come after it.
    const Color clear = ClearColor();
    SDL_SetRenderDrawColor(_window->renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                           ToByte(clear.a));
    SDL_RenderClear(_window->renderer);
    SDL_RenderPresent(_window->renderer);
    engine.GetLog().Info("First frame on screen");
    // GL filled on the CPU draws every frame whole, a screen of textured triangles through its
    // raster threads. SDL's own software renderer draws into the window's surface, which keeps
    // its pixels, so the painter draws only where a frame changed. A GPU's GL is kept.
    const std::string gl = GlRendererName();
    if (IsSoftwareGl(gl) && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
        SDL_DestroyRenderer(_window->renderer);
        // Or SDL would show the surface through GL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _window->renderer = SDL_CreateRenderer(_window->window, -1, SDL_RENDERER_SOFTWARE);
        if (_window->renderer == nullptr) {
            _window->renderer = SDL_CreateRenderer(_window->window, -1, SDL_RENDERER_PRESENTVSYNC);
        }
        if (_window->renderer == nullptr) {
            throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
        }
        engine.GetLog().Info("GL is " + gl + " on the CPU: drawing in software, where changed");
    }
    SDL_AddEventWatch(OnWindowEvent, _window.get());
    _window->watching = true;
    _window->painter = std::make_unique<SdlPainter>(_window->renderer, fontPath);

    Screen& screen = engine.Shared<Screen>();
    const Vector2 size = _window->TargetSize();
    screen.width = static_cast<int>(size.x);
    screen.height = static_cast<int>(size.y);
    _window->link->window = _window->window;
    _window->link->renderer = _window->renderer;
    _window->link->screen = &screen;
    engine.GetInput().AddSource(std::make_unique<SdlInputSource>(_window->link));
}

WindowBackend::~WindowBackend() = default;

bool WindowBackend::QuitRequested() const {
    return _window->link->quitRequested;
}

bool WindowBackend::Shown() const {
    return (SDL_GetWindowFlags(_window->window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void WindowBackend::UseAtlas(const std::string& folder) {
    _window->painter->UseAtlas(folder);
}

void WindowBackend::Draw(const DrawList& list, const Camera* camera) {
    Window& w = *_window;
    const Vector2 target = w.TargetSize();
    Vector2 screen = target;
    if (list.screen != nullptr) {
        screen = {static_cast<float>(list.screen->width), static_cast<float>(list.screen->height)};
    }
    w.lastWorld = SdlPainter::WorldMap(camera, screen, target);
    w.lastScreen = SdlPainter::ScreenMap(screen, target);
    w.last = list;
    w.drawn = true;
    if (!Shown()) {
        return;
    }
    if (w.surfaceReplaced) {
        w.painter->ForgetPixels();
        w.surfaceReplaced = false;
    }
    w.painter->Paint(list, w.lastWorld ? &*w.lastWorld : nullptr, w.lastScreen, ClearColor());
    SDL_RenderPresent(w.renderer);
}

int WindowBackend::OnWindowEvent(void* data, SDL_Event* event) {
    auto& w = *static_cast<Window*>(data);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        w.window != nullptr && event->window.windowID == SDL_GetWindowID(w.window)) {
        w.surfaceReplaced = true;
    }
    return 0;
}

void WindowBackend::SaveScreenshot(const std::string& path) {
    Window& w = *_window;
    if (w.surfaceReplaced) {
        w.painter->ForgetPixels();
        w.surfaceReplaced = false;
    }
    if (!w.drawn) {
        throw std::runtime_error("cannot write screenshot " + path + ": no frame was drawn");
    }
    w.painter->Paint(w.last, w.lastWorld ? &*w.lastWorld : nullptr, w.lastScreen, ClearColor());
    const Vector2 size = w.TargetSize();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(size.x), static_cast<int>(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        throw std::runtime_error("cannot write screenshot " + path + ": " + SDL_GetError());
    }
    std::string error;
    if (SDL_RenderReadPixels(w.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                             surface->pitch) != 0) {
        error = SDL_GetError();
    } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
        error = IMG_GetError();
    }
    SDL_FreeSurface(surface);
    if (!error.empty()) {
        throw std::runtime_error("cannot write screenshot " + path + ": " + error);
    }
}

}  // namespace slicefall
