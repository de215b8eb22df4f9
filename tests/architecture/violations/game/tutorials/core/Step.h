#pragma once
// A fixture for the layer check: a module nested in another, declaring a target that is none.
#include "game/ads/Offer.h"
