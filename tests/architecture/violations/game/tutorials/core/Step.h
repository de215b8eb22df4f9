#pragma once
// A fixture for the layer check: a module of headers only, nested in another.
#include "game/ads/Offer.h"
