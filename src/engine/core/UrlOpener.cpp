/*
 * Filters addresses before the system sees them: Open runs IsWebAddress first and calls the
 * virtual OpenWebAddress just when that passes, so an implementation gets no rejected address from
 * Open.
 */
#include "engine/core/UrlOpener.h"

#include <cctype>
#include <cstddef>

namespace slicefall {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The text is lowered but the prefix is not, so callers must give the prefix in lower
        // case. The cast matters because tolower is undefined for a negative char.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool UrlOpener::IsWebAddress(std::string_view url) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    if (url.size() == schemeLength) {
        return false;
    }
    // No host, or white space and control characters anywhere: not an address a browser
    // should be handed.
    if (url[schemeLength] == '/') {
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    return IsWebAddress(url) && OpenWebAddress(url);
}

}  // namespace slicefall
