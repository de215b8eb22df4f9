#pragma once
// A fixture for the layer check: a game header may use the engine.
#include "engine/core/Fine.h"
