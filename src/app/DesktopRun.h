#pragma once

#include <cstdint>

#include "app/DesktopOptions.h"

namespace slicefall {

class Engine;
class GameAssembly;

// The desktop's two run loops. Each ends as a player closes the game: the engine quit, the
// picture and the summary left where the command line asked, the status a stop signal gives.
class DesktopRun {
  public:
    // Fixed frames of 1/60 s as fast as the CPU allows, so the same seed, save, flags and input
    // always play out the same way.
    static int Headless(Engine& engine, const DesktopOptions& options, std::int64_t frames);
    // Real time, paced to the game's frame rate, until the window closes. Every frame plays;
    // the assembly draws only the frames someone can see.
    static int Window(Engine& engine, GameAssembly& game, const DesktopOptions& options);
};

}  // namespace slicefall
