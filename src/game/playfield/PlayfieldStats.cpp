/*
 * Looks up the current engine's shared stats on every call.
 */
#include "game/playfield/PlayfieldStats.h"

#include "engine/scene/Engine.h"

namespace slicefall {

PlayfieldStats& PlayfieldStats::Current() {
    return Engine::Current().Shared<PlayfieldStats>();
}

}  // namespace slicefall
