#pragma once
// A fixture for the layer check: a core header that reaches up into the game and into SDL.
#include <SDL.h>

#include "engine/core/Fine.h"
#include "game/ads/Offer.h"
