#pragma once

namespace slicefall {

class Engine;

// The player's battery saver: half the frames a second, kept in the save. The game plays the
// same at either rate; only what is drawn is less smooth.
class BatterySaver {
  public:
    static constexpr int FULL_FRAME_RATE = 60;
    static constexpr int SAVER_FRAME_RATE = 30;

    static bool On(Engine& engine);
    static void SetOn(Engine& engine, bool on);
    // The rate the switch asks for, given to the engine's run loop.
    static void Apply(Engine& engine);
};

}  // namespace slicefall
