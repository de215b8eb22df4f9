#include "backends/web/LocalStorage.h"

#include <emscripten.h>

#include <cstdlib>

namespace slicefall {
namespace {

// A malloc'ed text (the caller frees it) or null; a failure is written into *error as 1 (absent
// is not a failure).
// clang-format off
EM_JS(char*, JsStorageRead, (const char* item, int* error), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(item));
        if (text === null) return 0;
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        HEAP32[error >> 2] = 1;
        return 0;
    }
});

// 0 when written, 1 when the storage is full, 2 for any other refusal.
EM_JS(int, JsStorageWrite, (const char* item, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        return 0;
    } catch (e) {
        return e && e.name === 'QuotaExceededError' ? 1 : 2;
    }
});
// clang-format on

const char* ItemName(BrowserStorage::Item item) {
    switch (item) {
        case BrowserStorage::Item::Save:
            return LocalStorage::SAVE_ITEM;
        case BrowserStorage::Item::Damaged:
            return LocalStorage::DAMAGED_ITEM;
        default:
            return LocalStorage::UNUSED_ITEM;
    }
}

}  // namespace

std::optional<std::string> LocalStorage::Read(Item item) {
    int error = 0;
    char* text = JsStorageRead(ItemName(item), &error);
    if (error != 0) {
        throw Blocked("reading the page's storage was refused");
    }
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string result(text);
    std::free(text);
    return result;
}

void LocalStorage::Write(Item item, const std::string& text) {
    switch (JsStorageWrite(ItemName(item), text.c_str())) {
        case 0:
            return;
        case 1:
            throw Blocked("the browser's storage for this site is full");
        default:
            throw Blocked("writing the page's storage was refused");
    }
}

}  // namespace slicefall
