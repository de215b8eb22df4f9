/*
 * Drains SDL's event queue into the engine's pointer while the link is open. Poll passes each
 * event to Handle, which filters out the synthetic mouse and touch twins, follows a single finger,
 * and converts positions to pixels with y pointing up. Screen size and the quit request travel
 * through the shared link, so a resize handled here changes how later points are converted.
 */
#include "backends/sdl/SdlInputSource.h"

#include <SDL.h>

#include "engine/scene/Screen.h"

namespace slicefall {

void SdlInputSource::Poll(Input& input, double /*realTime*/) {
    if (!_link->open) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event, input);
    }
}

void SdlInputSource::Handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_QUIT:
            _link->quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                RefreshScreen();
            }
            break;
        // SDL also reports touches as mouse events and the mouse as touches; take each once.
        case SDL_MOUSEBUTTONDOWN:
            // While a finger is down the mouse is ignored, so two devices never steer the one
            // pointer together.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !_fingerDown) {
                input.Press(FromWindowPoint(static_cast<float>(event.button.x),
                                            static_cast<float>(event.button.y)),
                            0);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !_fingerDown) {
                input.Release(FromWindowPoint(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && !_fingerDown) {
                input.Move(FromWindowPoint(static_cast<float>(event.motion.x),
                                           static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
            // Further fingers are dropped until the first lifts; they do not take over when it
            // does, since they sent their down event earlier.
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID && !_fingerDown) {
                _fingerDown = true;
                _finger = event.tfinger.fingerId;
                input.Press(FromFinger(event.tfinger.x, event.tfinger.y),
                            static_cast<int>(event.tfinger.fingerId));
            }
            break;
        case SDL_FINGERUP:
            // Matching the id keeps a second finger's lift from ending the first one's press.
            if (_fingerDown && event.tfinger.fingerId == _finger) {
                _fingerDown = false;
                input.Release(FromFinger(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (_fingerDown && event.tfinger.fingerId == _finger) {
                input.Move(FromFinger(event.tfinger.x, event.tfinger.y));
            }
            break;
        default:
            break;
    }
}

// With a screen 1080 x 1920 pixels and a window of 540 x 960 points both scales are 2. The point
// (0, 0) at the top left then becomes x = 0.5 * 2 = 1 and y = 1920 - 1 = 1919.
Vector2 SdlInputSource::FromWindowPoint(float x, float y) const {
    float width = 0.0f;
    float height = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (_link->screen != nullptr) {
        width = static_cast<float>(_link->screen->width);
        height = static_cast<float>(_link->screen->height);
    }
    if (_link->window != nullptr) {
        // With high-DPI windows a point covers more than one pixel.
        int pointsWide = 0;
        int pointsHigh = 0;
        SDL_GetWindowSize(_link->window, &pointsWide, &pointsHigh);
        // A zero size on either side keeps the scale at 1 and avoids a division by zero.
        if (pointsWide > 0 && pointsHigh > 0 && width > 0.0f && height > 0.0f) {
            scaleX = width / static_cast<float>(pointsWide);
            scaleY = height / static_cast<float>(pointsHigh);
        }
    }
    // The pointer is at the middle of the point it is over; SDL counts rows from the top.
    return {(x + 0.5f) * scaleX, height - (y + 0.5f) * scaleY};
}

// SDL gives finger positions as fractions of the window from its top left, so y = 0.25 on a height
// of 1920 becomes 0.75 * 1920 = 1440.
Vector2 SdlInputSource::FromFinger(float x, float y) const {
    const float width = _link->screen != nullptr ? static_cast<float>(_link->screen->width) : 0.0f;
    const float height =
        _link->screen != nullptr ? static_cast<float>(_link->screen->height) : 0.0f;
    return {x * width, (1.0f - y) * height};
}

void SdlInputSource::RefreshScreen() {
    if (_link->renderer == nullptr || _link->screen == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    // A failed query or an empty size leaves the last good screen size in place.
    if (SDL_GetRendererOutputSize(_link->renderer, &width, &height) == 0 && width > 0 &&
        height > 0) {
        _link->screen->width = width;
        _link->screen->height = height;
    }
}

}  // namespace slicefall
