#include "backends/web/BrowserUrlOpener.h"

#include <emscripten.h>

namespace slicefall {
namespace {

// With noopener the browser gives no window back, so success is only whether it threw.
// clang-format off
EM_JS(int, JsOpenInNewTab, (const char* url), {
    try {
        window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

bool BrowserUrlOpener::OpenWebAddress(const std::string& url) {
    return JsOpenInNewTab(url.c_str()) != 0;
}

}  // namespace slicefall
