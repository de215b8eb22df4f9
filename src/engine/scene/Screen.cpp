/*
 * Gets an engine's own Screen from the objects that engine shares.
 */
#include "engine/scene/Screen.h"

#include "engine/scene/Engine.h"

namespace slicefall {

Screen& Screen::Of(Engine& engine) {
    return engine.Shared<Screen>();
}

}  // namespace slicefall
