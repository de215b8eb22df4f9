/*
 * Rewrites text so that control characters and broken UTF-8 show as visible escapes, while other
 * characters pass through unchanged. SequenceAt decides what counts as a character, both for the
 * escaping and for finding where a long text may be cut. Cutting is done on the raw text before
 * escaping, so no escape is ever left half written.
 */
#include "engine/core/Escaped.h"

#include <cstdint>

namespace slicefall {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Takes an unsigned byte so that both halves index the digits from 0 to 15; 0x1b gives 1 and b.
void AppendHexByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0f];
}

// The length of the well-formed UTF-8 sequence that starts text[at] (overlong forms, surrogates
// and code points past U+10FFFF are not), or 0; the code point goes to codePoint.
std::size_t SequenceAt(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    // The leads 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 only code
    // points past the limit.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1fu;
        min = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0fu;
        min = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) {
            return 0;
        }
        // Each following byte adds six bits: e2 82 ac goes from 2 to 0x82 to 0x20ac.
        codePoint = (codePoint << 6) | (byte(i) & 0x3fu);
    }
    if (codePoint < min || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
        return 0;
    }
    return length;
}

// Where text may be cut at or before maxBytes without splitting a character.
std::size_t CutAt(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        std::uint32_t codePoint = 0;
        const std::size_t length = SequenceAt(text, end, codePoint);
        // A byte that starts no longer sequence counts as one, so the loop always moves on. For 61
        // c3 a9 and a limit of 2, the cut falls at 1, before the two-byte character.
        const std::size_t next = end + (length == 0 ? 1 : length);
        if (next > maxBytes) {
            break;
        }
        end = next;
    }
    return end;
}

}  // namespace

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // A plain char may be signed, which would make bytes from 0x80 up negative and break the
        // comparisons.
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
            ++at;
            continue;
        }
        if (byte < 0x80) {
            switch (byte) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    AppendHexByte(out, byte);
            }
            ++at;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = SequenceAt(text, at, codePoint);
        if (length == 0) {
            // Only this one byte is escaped and reading resumes at the next, so c3 41 keeps its
            // letter A.
            AppendHexByte(out, byte);
            ++at;
        } else if (codePoint <= 0x9f) {
            // A C1 control: 0x9b alone starts an escape sequence on many terminals.
            out += "\\u00";
            // Sequences start at U+0080, so two digits cover this whole range.
            out += kHex[codePoint >> 4];
            out += kHex[codePoint & 0x0f];
            at += length;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::string Escaped(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return Escaped(text);
    }
    // The limit counts bytes before escaping, so the result can be longer than maxBytes.
    return Escaped(text.substr(0, CutAt(text, maxBytes))) + "... (" + std::to_string(text.size()) +
           " bytes)";
}

std::string EscapedKeyList(const std::vector<std::string>& keys) {
    std::string names;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Checked before a key is added, so the list may run past 200 by one key, and the first
        // key is always shown.
        if (names.size() > 200) {
            names += ", ...";
            break;
        }
        names += (i == 0 ? "\"" : ", \"") + Escaped(keys[i], 40) + "\"";
    }
    return names;
}

}  // namespace slicefall
