#pragma once

#include <utility>

#include "app/GameBackends.h"

namespace slicefall::testing {

// The game's backends for a whole-game test: the shipped data (left unchecked: the game's own
// runs check it) on the engine's own store, no window, no web pages, no sound; the ads are the
// test's choice (null: none).
inline GameBackends TestBackends(GameBackends::Ads ads) {
    GameBackends backends;
    backends.dataPath = SLICEFALL_DATA_DIR "/game.json";
    backends.check = GameBackends::DataCheck::None;
    backends.ads = std::move(ads);
    return backends;
}

}  // namespace slicefall::testing
