#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/scene/Engine.h"
#include "support/Frame.h"

namespace slicefall::testing {

// A test on a fresh engine (in-memory store), stepped by whole frames. The engine is a base
// member, so it is made before and destroyed after everything the test declares.
class EngineFixture : public ::testing::Test {
  protected:
    explicit EngineFixture(std::uint64_t seed = 0) : engine(seed) {}

    void Run(int frames, float realDelta = kFrame) { RunFrames(engine, frames, realDelta); }
    int FrameNow() { return static_cast<int>(engine.GetTime().FrameCount()); }

    Engine engine;
};

}  // namespace slicefall::testing
