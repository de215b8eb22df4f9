#pragma once

#include "platform/DataFile.h"

namespace slicefall {

class Engine;

// Builds the scene "Main" from the data file: camera, economy, the column of cutters with
// their roster and lock marker, the spawners and their manager, and the kill zones.
class MainSceneBuilder {
  public:
    static void Build(Engine& engine, const DataFile::Node& root);
};

}  // namespace slicefall
