#pragma once

#include "platform/DataFile.h"

namespace slicefall {

class Engine;

// Builds the screens of "Main" over the playfield: the play panel (money counter, 2x button,
// reward tile, level display, cutter tiles, global upgrades), the effect layer, the three reward
// pop-ups, the message pop-up and the screen manager.
class MainScreensBuilder {
  public:
    static void Build(Engine& engine, const DataFile::Node& root);
};

}  // namespace slicefall
