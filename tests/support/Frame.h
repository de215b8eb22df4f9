#pragma once

#include "engine/scene/Engine.h"

namespace slicefall::testing {

// One frame of the game's 60 a second.
inline constexpr float kFrame = 1.0f / 60.0f;

inline void RunFrames(Engine& engine, int frames, float realDelta = kFrame) {
    for (int i = 0; i < frames; ++i) {
        engine.Step(realDelta);
    }
}

}  // namespace slicefall::testing
