// A fixture for the layer check: a backend may use the browser, but SDL is not declared.
#include "backends/web/Page.h"

#include <SDL.h>
#include <emscripten/html5.h>
