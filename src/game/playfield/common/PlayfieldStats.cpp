/*
 * Hands out the engine's shared play counters, one set per engine.
 */
#include "game/playfield/common/PlayfieldStats.h"

#include "engine/scene/Engine.h"

namespace slicefall {

PlayfieldStats& PlayfieldStats::Of(Engine& engine) {
    return engine.Shared<PlayfieldStats>();
}

}  // namespace slicefall
