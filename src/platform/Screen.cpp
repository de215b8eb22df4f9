/*
 * Fetches the Screen from the current engine's shared objects on each call.
 */
#include "platform/Screen.h"

#include "platform/Engine.h"

namespace slicefall {

Screen& Screen::Current() {
    return Engine::Current().Shared<Screen>();
}

}  // namespace slicefall
