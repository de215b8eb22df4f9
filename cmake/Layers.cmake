# The source modules, lowest layer first. A module may include headers of its own folder and of
# modules in lower layers only; modules sharing a layer (one entry, separated by spaces) do not
# include each other. The build adds the folders in this order and the layer check in the suite
# reads the same list.
set(SLICEFALL_LAYERS
  "engine/math"
  "engine/core"
  "engine/data"
  "engine/store"
  "engine/input"
  "engine/scene"
  "engine/audio"
  "engine/physics"
  "engine/render"
  "engine/animation engine/ui"
  "game/util"
  "game/look"
  "game/progression"
  "game/playfield/common"
  "game/playfield/fruit"
  "game/playfield/cutters"
  "game/playfield/spawning"
  "game/ads"
  "game/screens/widgets game/screens/effects game/screens/settings"
  "game/screens/popups game/screens/buttons"
  "game/screens/play"
  "game/tutorials/core"
  "game/tutorials"
  "game/startup/screens"
  "game/startup"
  "backends/sqlite backends/sdl backends/desktop backends/simulated_ads backends/sdl_audio backends/wav_audio backends/web"
  "app")
