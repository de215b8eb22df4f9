#pragma once
// A fixture for the layer check: declares physics and includes none of it.
#include "game/ads/Offer.h"
