#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace slicefall {

// Text from outside (a save's keys and values, paths, arguments, data fields) made safe to show
// on a terminal and in a one-line log: each control character (C0, DEL and the C1 range) and each
// byte that is not part of well-formed UTF-8 becomes an escape ("\n", "\t", "\r", "\x1b",
// "\u009b", "\xff"), so nothing read from outside can move the cursor, recolour or retitle the
// terminal, or split a line. Printable text, backslashes included, stays as it is, so text
// escaped twice reads the same as text escaped once.
std::string Escaped(std::string_view text);

// The same, for a text that may be long: its first maxBytes (never ending inside a character),
// escaped, then "..." and its full size in bytes when something was left off.
std::string Escaped(std::string_view text, std::size_t maxBytes);

// Keys from outside named in a warning: each quoted and escaped, a long one cut at 40 bytes, and
// the list cut short past about 200 bytes.
std::string EscapedKeyList(const std::vector<std::string>& keys);

}  // namespace slicefall
