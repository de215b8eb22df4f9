#pragma once

#include "engine/data/DataFile.h"

namespace slicefall {

class Engine;

// Builds the start-up scene: the splash step, the game manager, and the shared panels that
// every scene uses (consent question, tutorial message box, dimming overlay, hand), which
// survive into the scenes that follow.
class StartupSceneBuilder {
  public:
    static void Build(Engine& engine, const DataFile::Node& root);
};

}  // namespace slicefall
