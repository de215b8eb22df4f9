#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

union SDL_Event;

namespace slicefall {

class Engine;

// A resizable portrait SDL window drawing at the display's refresh rate. It keeps the engine's
// screen size equal to the window's pixels and feeds the window's pointer events to the
// engine's input.
class WindowBackend : public RenderBackend {
  public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    // Shows the clear colour as soon as the window can draw, before the font is loaded.
    // Throws std::runtime_error when there is no display or no renderer. An empty font path
    // draws no text.
    WindowBackend(Engine& engine, const std::string& title, const std::string& fontPath,
                  int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // While the window is hidden or minimised nothing is drawn or presented; the list is kept
    // for a screenshot.
    void Draw(const DrawList& list, const Camera* camera) override;
    void SaveScreenshot(const std::string& path) override;
    // Draws the shapes the sprite atlas of `folder` names from it (the build's assets folder);
    // throws std::runtime_error when the atlas cannot be read.
    void UseAtlas(const std::string& folder);

    // The player closed the window (or the system asked the game to stop).
    bool QuitRequested() const;
    // Whether anyone can see the window: not hidden, unmapped or minimised.
    bool Shown() const;

  private:
    struct Window;
    // Hears the window's events as SDL queues them.
    static int OnWindowEvent(void* data, SDL_Event* event);

    std::unique_ptr<Window> _window;
};

}  // namespace slicefall
