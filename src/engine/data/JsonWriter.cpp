/*
 * Builds JSON text by appending to one string while a stack of open objects and arrays decides
 * what may come next. Each value, an opening bracket included, first passes through BeforeValue,
 * which places array commas and refuses a member without a key or a second root; Key places the
 * commas between members. Calls in the wrong order throw std::logic_error, data JSON cannot hold
 * throws std::invalid_argument. The static Append functions only format and know nothing of the
 * stack, so they can write to any string.
 */
#include "engine/data/JsonWriter.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/NumberText.h"

namespace slicefall {

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not well formed
// (overlong forms, surrogates and code points above U+10FFFF are rejected).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // Bounds for the second byte alone, at first the full continuation range; some leads narrow it
    // below, while later bytes keep 80..BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 would spell U+0000 in three bytes, an overlong form, and ED A0 80 would be the
        // surrogate U+D800; the second byte is enough to tell both.
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The same at four bytes: F0 with a second byte under 90 stays below U+10000, and F4 90 80
        // 80 would be U+110000, past the last code point.
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        // Lands here for a stray continuation byte, for C0 and C1 (which could only start overlong
        // forms) and for F5 and up.
        return 0;
    }
    // Must come before the reads below, since a text cut off inside a sequence has no byte there
    // to look at.
    if (i + length > text.size()) {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

JsonWriter& JsonWriter::BeginObject() {
    Open(Scope::Object, '{');
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    Close(Scope::Object, '}');
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Open(Scope::Array, '[');
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Close(Scope::Array, ']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    // A pending expectsValue means the last key still lacks its value, so two keys in a row throw
    // too.
    if (_stack.empty() || _stack.back().scope != Scope::Object || _stack.back().expectsValue) {
        throw std::logic_error("JsonWriter: a key belongs inside an object, before a value");
    }
    Frame& frame = _stack.back();
    if (frame.hasMembers) {
        _text += ',';
    }
    frame.hasMembers = true;
    frame.expectsValue = true;
    AppendString(_text, name);
    _text += ':';
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    AppendString(_text, text);
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t number) {
    BeforeValue();
    _text += NumberText::Whole(number);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool flag) {
    BeforeValue();
    _text += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Float(float number) {
    // Tested before BeforeValue, so a refused number adds no comma and does not use up the pending
    // key.
    if (!std::isfinite(number)) {
        throw std::invalid_argument("JsonWriter: JSON cannot hold a non-finite number");
    }
    BeforeValue();
    AppendFloat(_text, number);
    return *this;
}

JsonWriter& JsonWriter::Double(double number) {
    if (!std::isfinite(number)) {
        throw std::invalid_argument("JsonWriter: JSON cannot hold a non-finite number");
    }
    BeforeValue();
    AppendDouble(_text, number);
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    _text += "null";
    return *this;
}

void JsonWriter::AppendString(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and pass
        // for a control character.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            out += "\\u00";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
            ++i;
        } else {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                throw std::invalid_argument("JsonWriter: text is not valid UTF-8");
            }
            out.append(text, i, length);
            i += length;
        }
    }
    out += '"';
}

void JsonWriter::AppendFloat(std::string& out, float number) {
    if (!std::isfinite(number)) {
        throw std::invalid_argument("JsonWriter: JSON cannot hold a non-finite number");
    }
    std::string written = NumberText::Shortest(number);
    // Readers parse a double and narrow it. For a handful of floats that double lands on a
    // rounding midpoint and narrows to the neighbour; the exact value's shortest double form
    // is always safe, so fall back to it there.
    const auto parsed = NumberText::Read<double>(written);
    if (!parsed || static_cast<float>(*parsed) != number) {
        written = NumberText::Shortest(static_cast<double>(number));
    }
    // "-0" would read back as the integer 0 and lose its sign.
    if (written == "-0") {
        written = "-0.0";
    }
    out += written;
}

void JsonWriter::AppendDouble(std::string& out, double number) {
    if (!std::isfinite(number)) {
        throw std::invalid_argument("JsonWriter: JSON cannot hold a non-finite number");
    }
    const std::string written = NumberText::Shortest(number);
    // Keeps the sign of zero as AppendFloat does; nothing is narrowed here, so no read-back test
    // is needed.
    out += written == "-0" ? "-0.0" : written;
}

std::string JsonWriter::Quote(std::string_view text) {
    std::string out;
    AppendString(out, text);
    return out;
}

// Runs before a value's text is added. In {"a":[1,2]} the array uses up the key "a", 1 only sets
// hasMembers, and 2 finds it set and gets the comma.
void JsonWriter::BeforeValue() {
    if (_stack.empty()) {
        if (_hasRoot) {
            throw std::logic_error("JsonWriter: the text already holds a complete value");
        }
        _hasRoot = true;
        return;
    }
    Frame& frame = _stack.back();
    if (frame.scope == Scope::Object) {
        if (!frame.expectsValue) {
            throw std::logic_error("JsonWriter: a member value needs its key first");
        }
        frame.expectsValue = false;
    } else {
        if (frame.hasMembers) {
            _text += ',';
        }
        frame.hasMembers = true;
    }
}

// BeforeValue has to run before the push: the comma or the key belongs to the enclosing frame, not
// to the new one.
void JsonWriter::Open(Scope scope, char bracket) {
    BeforeValue();
    _text += bracket;
    _stack.push_back(Frame{scope});
}

// A key still waiting for its value blocks the close, so {"a":} cannot be written. The parent
// frame needs no update, as Open already counted this value there.
void JsonWriter::Close(Scope scope, char bracket) {
    if (_stack.empty() || _stack.back().scope != scope || _stack.back().expectsValue) {
        throw std::logic_error("JsonWriter: closing bracket does not match the open scope");
    }
    _stack.pop_back();
    _text += bracket;
}

}  // namespace slicefall
