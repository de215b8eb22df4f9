#pragma once

#include <limits>

namespace slicefall {

// A part of the frame that a module above the scene brings (the physics world). The engine
// makes it on first use, advances it after the main thread's queue and before behaviours start,
// and shuts it down before the objects go.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void Advance(float gameDelta) = 0;
    // The most game time the next Advance can take in whole; the engine's clock goes no further
    // in a frame, so the system never falls behind the clock.
    virtual float MaxAdvance() const { return std::numeric_limits<float>::infinity(); }
    // The engine is going away: objects may still leave the system, but nobody is told any more.
    virtual void Shutdown() = 0;
};

}  // namespace slicefall
