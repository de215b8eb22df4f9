#pragma once

#include "engine/data/DataFile.h"

namespace slicefall {

class Engine;

// Builds the screens of "Main" over the playfield from the builders of each: the play panel
// (its tiles and bars), the effect layer, the pop-ups and the screen manager over them.
class MainScreensBuilder {
  public:
    static void Build(Engine& engine, const DataFile::Node& root);

  private:
    // The bars cover the ends of the playfield; the camera may scroll that much further, so
    // that both ends come out from under them. Canvas units.
    static void LetPlayfieldScrollClearOfBars(Engine& engine, float topBar, float bottomBar);
};

}  // namespace slicefall
