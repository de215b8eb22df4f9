// A fixture for the layer check: an engine source that reaches the browser, with no paragraph.
#include <emscripten.h>
