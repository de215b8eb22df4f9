#pragma once

#include "engine/data/DataFile.h"

namespace slicefall {

class Engine;

// Builds the scene "Main" from the data file: camera, economy, the column of cutters with
// their roster and lock marker, the spawners and their manager, the kill zones, the screens
// over it all and the tutorials (which need the shared panels of the start-up scene unless
// both are finished).
class MainSceneBuilder {
  public:
    static void Build(Engine& engine, const DataFile::Node& root);
    // Everything but the screens: the game plays itself, with nobody to collect or buy.
    static void BuildPlayfield(Engine& engine, const DataFile::Node& root);
};

}  // namespace slicefall
