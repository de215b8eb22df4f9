#pragma once

#include "engine/data/DataFile.h"

namespace slicefall {

class Engine;

// What every scene of the game needs before its objects are made, done by each scene's builder
// so that every engine with the scene can draw and play it: the game's shapes, the feedback's
// look, the sounds (loaded once per engine, each one the game plays required) and the player's
// sound and music switches.
class SceneSetUp {
  public:
    static void Apply(Engine& engine, const DataFile::Node& root);
};

}  // namespace slicefall
