// A fixture for the layer check: the nested module is a module of its own, and undeclared here.
#include "game/tutorials/Tour.h"

#include "game/tutorials/core/Step.h"
