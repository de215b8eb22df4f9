// A fixture for the layer check: the app picks from every layer and declares nothing.
#include <SDL.h>

#include "backends/web/Page.h"
#include "game/tutorials/Tour.h"
