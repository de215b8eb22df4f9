/*
 * Passes the game's news to the page and reads its size back, each method through one JavaScript
 * function. Page elements that are absent are skipped, so a page without the message box or the
 * loading note still runs the game.
 */
#include "backends/web/BrowserPage.h"

#include <emscripten.h>

namespace slicefall {
namespace {

// clang-format off
EM_JS(void, JsShowMessage, (const char* text), {
    const message = document.getElementById('message');
    if (!message) return;
    message.querySelector('.text').textContent = UTF8ToString(text);
    message.hidden = false;
});

EM_JS(void, JsHideMessage, (), {
    const message = document.getElementById('message');
    if (message) message.hidden = true;
});

// The function is looked up now, not at pagehide, under the underscore Emscripten puts before
// exported C names, so it must be exported already when this is called.
EM_JS(void, JsCallWhenLeft, (const char* name), {
    const call = Module['_' + UTF8ToString(name)];
    window.addEventListener('pagehide', () => call());
});

EM_JS(void, JsFirstFrameShown, (), {
    window.slicefallFirstFrameMs = performance.now();
    const loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
});

EM_JS(void, JsGameStarted, (), {
    Module['slicefallStarted'] = true;
    window.dispatchEvent(new Event('slicefallstarted'));
});

// Whole pixels and never 0: a width of 799.6 gives 800, a collapsed window 1.
EM_JS(int, JsViewportWidth, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, JsViewportHeight, (), { return Math.max(1, Math.round(window.innerHeight)); });
// clang-format on

}  // namespace

void BrowserPage::ShowMessage(const std::string& text) {
    JsShowMessage(text.c_str());
}

void BrowserPage::HideMessage() {
    JsHideMessage();
}

void BrowserPage::CallWhenLeft(const char* name) {
    JsCallWhenLeft(name);
}

void BrowserPage::FirstFrameShown() {
    JsFirstFrameShown();
}

void BrowserPage::GameStarted() {
    JsGameStarted();
}

int BrowserPage::ViewportWidth() {
    return JsViewportWidth();
}

int BrowserPage::ViewportHeight() {
    return JsViewportHeight();
}

}  // namespace slicefall
