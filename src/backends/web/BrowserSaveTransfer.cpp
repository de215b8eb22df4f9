#include "backends/web/BrowserSaveTransfer.h"

#include <emscripten.h>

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
// clang-format on

}  // namespace

BrowserSaveTransfer::BrowserSaveTransfer(BrowserPrefStore& store) : _store(store) {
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
        if (BrowserSaveText::Decode(text).empty()) {
            return "it holds no game";
        }
    } catch (const BrowserSaveText::Damaged& e) {
        return e.what();
    }
    return {};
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

// For the page's save dialog: what is wrong with a text as a save, or empty.
extern "C" EMSCRIPTEN_KEEPALIVE const char* slicefall_check_save(const char* text) {
    answer = current != nullptr ? current->Check(text) : "the game has not started";
    return answer.c_str();
}

// Replaces the game's save with the text; what went wrong, or empty (then the page reloads).
extern "C" EMSCRIPTEN_KEEPALIVE const char* slicefall_import_save(const char* text) {
    answer = current != nullptr ? current->Import(text) : "the game has not started";
    return answer.c_str();
}

}  // namespace slicefall
