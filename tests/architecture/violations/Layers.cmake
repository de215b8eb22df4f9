# The layers of the bad tree, lowest first, in the form of cmake/Layers.cmake.
set(SLICEFALL_LAYERS
  "engine/math"
  "engine/core"
  "engine/physics engine/audio"
  "game/ads"
  "game/tutorials/core"
  "game/tutorials"
  "backends/web"
  "app")
