#pragma once

#include <memory>

#include "engine/data/DataFile.h"

namespace slicefall {

class Engine;

// The game's two scenes, by name: "Startup" (splash, consent, shared panels) and "Main" (the
// playfield with its screens and tutorials). The scenes keep the data they are built from.
class GameScenes {
  public:
    static constexpr const char* STARTUP = "Startup";
    static constexpr const char* MAIN = "Main";

    static void Add(Engine& engine, std::shared_ptr<const DataFile> data);
    // Builds both scenes once in an engine of its own, so that a bad field in the data stops
    // start-up at once (with the DataError naming it) rather than when its scene opens.
    static void Check(const DataFile& data);
};

}  // namespace slicefall
