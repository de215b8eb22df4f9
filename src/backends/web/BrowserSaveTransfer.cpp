#include "backends/web/BrowserSaveTransfer.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "backends/web/BrowserPrefStore.h"
#include "backends/web/BrowserSaveText.h"

namespace slicefall {
namespace {

BrowserSaveTransfer* current = nullptr;
// The last answer to the page, alive until its next call.
std::string answer;

// clang-format off
EM_JS(void, JsOpenSaveDialog, (const char* text), {
    if (window.slicefallOpenSaveDialog) window.slicefallOpenSaveDialog(UTF8ToString(text));
});

// The text the page is asking about, malloc'ed (the caller frees it). It comes this way, not as
// an argument, which would be copied onto the stack: a pasted text can be megabytes.
EM_JS(char*, JsIncomingSave, (), {
    const text = String(window.slicefallIncomingSave || "");
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

}  // namespace

BrowserSaveTransfer::BrowserSaveTransfer(BrowserPrefStore& store, KnownKey known)
    : _store(store), _known(std::move(known)) {
    current = this;
}

BrowserSaveTransfer::~BrowserSaveTransfer() {
    if (current == this) {
        current = nullptr;
    }
}

void BrowserSaveTransfer::Open() {
    JsOpenSaveDialog(_store.Text().c_str());
}

std::string BrowserSaveTransfer::Check(std::string_view text) const {
    try {
        for (const auto& [key, entry] : BrowserSaveText::Decode(text)) {
            if (!_known || _known(key)) {
                return {};
            }
        }
    } catch (const BrowserSaveText::Damaged& e) {
        return e.what();
    }
    return "it holds nothing of this game";
}

std::string BrowserSaveTransfer::Import(std::string_view text) {
    if (std::string problem = Check(text); !problem.empty()) {
        return problem;
    }
    try {
        _store.Replace(text);
    } catch (const BrowserStorage::Blocked& e) {
        return std::string("this browser did not let the game keep it (") + e.what() + ")";
    }
    return {};
}

namespace {

std::string IncomingSave() {
    char* text = JsIncomingSave();
    std::string result(text);
    std::free(text);
    return result;
}

}  // namespace

// For the page's save dialog, about window.slicefallIncomingSave: what is wrong with it as a
// save, or empty.
extern "C" EMSCRIPTEN_KEEPALIVE const char* slicefall_check_save() {
    answer = current != nullptr ? current->Check(IncomingSave()) : "the game has not started";
    return answer.c_str();
}

// Replaces the game's save with window.slicefallIncomingSave; what went wrong, or empty (then
// the page reloads).
extern "C" EMSCRIPTEN_KEEPALIVE const char* slicefall_import_save() {
    answer = current != nullptr ? current->Import(IncomingSave()) : "the game has not started";
    return answer.c_str();
}

}  // namespace slicefall
