/*
 * Fetches the screen data that the current engine shares.
 */
#include "engine/scene/Screen.h"

#include "engine/scene/Engine.h"

namespace slicefall {

Screen& Screen::Current() {
    return Engine::Current().Shared<Screen>();
}

}  // namespace slicefall
