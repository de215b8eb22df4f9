#pragma once

#include <string>

namespace slicefall {

class Engine;

// Starting over from a fresh save. The wipe waits for the scene to be built again: the old
// scene's objects write what they hold as they go, and that must land before the save is
// cleared, not after. The consent answer and the sound switches are no progress and stay.
class ProgressReset {
  public:
    // Ends the boosts, drops the game's managers and opens `scene` anew, which wipes the save.
    static void Request(Engine& engine, const std::string& scene);
    // Called first by the scene's builder: wipes the save when a reset is due.
    static void ApplyIfRequested(Engine& engine);
};

}  // namespace slicefall
