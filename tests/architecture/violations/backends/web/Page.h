#pragma once
// A fixture for the layer check: a header including a library declared private.
#include <nlohmann/json.hpp>

#include "engine/core/Fine.h"
