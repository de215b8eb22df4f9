#pragma once
// A fixture for the layer check: nothing wrong here.
#include "engine/core/Fine.h"
