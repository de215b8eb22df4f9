/*
 * Fetches the statistics that the current engine keeps as shared state.
 */
#include "fruit/PlayfieldStats.h"

#include "platform/Engine.h"

namespace slicefall {

PlayfieldStats& PlayfieldStats::Current() {
    return Engine::Current().Shared<PlayfieldStats>();
}

}  // namespace slicefall
