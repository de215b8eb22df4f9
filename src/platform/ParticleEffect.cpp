/*
 * Adds each frame's delta time to the clock once Play has run.
 */
#include "platform/ParticleEffect.h"

#include "platform/Engine.h"

namespace slicefall {

void ParticleEffect::OnFrame() {
    if (_playing) {
        _elapsed += GetEngine().GetTime().DeltaTime();
    }
}

}  // namespace slicefall
