#pragma once

#include "engine/data/DataFile.h"
#include "engine/math/Vector2.h"

namespace slicefall {

class Engine;

// Builds the screens of "Main" over the playfield: the play panel (money counter, 2x button,
// reward tile, level display, cutter tiles, global upgrades), the effect layer, the three reward
// pop-ups, the message pop-up and the screen manager.
class MainScreensBuilder {
  public:
    static void Build(Engine& engine, const DataFile::Node& root);

  private:
    // The bars cover the ends of the playfield; the camera may scroll that much further, so
    // that both ends come out from under them. Canvas units.
    static void LetPlayfieldScrollClearOfBars(Engine& engine, float topBar, float bottomBar);
};

}  // namespace slicefall
