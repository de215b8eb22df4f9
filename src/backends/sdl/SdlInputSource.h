#pragma once

#include <cstdint>
#include <memory>

#include "engine/input/Input.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace slicefall {

struct Screen;

// Feeds SDL's mouse and finger events to the engine's pointer, once a frame. Positions become
// pixels from the bottom-left; the first finger down is the pointer until it lifts. Window
// events keep the screen size and catch the request to quit.
class SdlInputSource : public Input::Source {
  public:
    // What the source shares with its window. The window clears `open` when it closes, so a
    // source that outlives it stops polling.
    struct Link {
        SDL_Window* window = nullptr;      // none: screen pixels are window points
        SDL_Renderer* renderer = nullptr;  // none: resizes keep the screen as it is
        Screen* screen = nullptr;
        bool open = true;
        bool quitRequested = false;
    };

    explicit SdlInputSource(std::shared_ptr<Link> link) : _link(std::move(link)) {}

    void Poll(Input& input, double realTime) override;
    void Handle(const SDL_Event& event, Input& input);

  private:
    Vector2 FromWindowPoint(float x, float y) const;
    Vector2 FromFinger(float x, float y) const;
    void RefreshScreen();

    std::shared_ptr<Link> _link;
    bool _fingerDown = false;
    std::int64_t _finger = 0;
};

}  // namespace slicefall
