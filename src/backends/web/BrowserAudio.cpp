/*
 * Starts and stops the audio context that SDL keeps on the Module object, from JavaScript
 * listeners on the page. KeepResumed installs them and Silence sets the flag on
 * Module.slicefallAudio that they test, so the silence outlasts later input.
 */
#include "backends/web/BrowserAudio.h"

#include <emscripten.h>

namespace slicefall {
namespace {

// clang-format off
EM_JS(void, JsKeepAudioResumed, (), {
    const audio = { silenced: false };
    Module['slicefallAudio'] = audio;
    const context = () => (Module['SDL2'] && Module['SDL2'].audioContext) || null;
    const resume = () => {
        const ctx = context();
        if (!ctx || audio.silenced || document.hidden) return;
        // Safari's "interrupted" resumes the same way.
        if (ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(() => {});
    };
    for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
        // Capture lets resume run before a handler deeper in the page could stop the event.
        document.addEventListener(type, resume, { capture: true, passive: true });
    }
    document.addEventListener('visibilitychange', () => {
        const ctx = context();
        if (ctx && document.hidden && ctx.state === 'running') ctx.suspend().catch(() => {});
        else resume();
    });
    window.addEventListener('pageshow', resume);
});

// The flag goes up before the suspend, so no later click or pageshow resumes the context.
EM_JS(void, JsSilenceAudio, (), {
    if (Module['slicefallAudio']) Module['slicefallAudio'].silenced = true;
    const ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (ctx && ctx.state === 'running') ctx.suspend().catch(() => {});
});
// clang-format on

}  // namespace

void BrowserAudio::KeepResumed() {
    JsKeepAudioResumed();
}

void BrowserAudio::Silence() {
    JsSilenceAudio();
}

}  // namespace slicefall
