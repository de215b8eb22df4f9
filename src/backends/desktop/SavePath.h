#pragma once

#include <filesystem>

namespace slicefall {

// Where the save lives when none is given: $XDG_DATA_HOME/slicefall/save.db, or
// ~/.local/share/slicefall/save.db when that variable is unset, empty or relative.
std::filesystem::path DefaultSavePath();
// The same rule over given values (null for unset), so it can be checked without touching the
// process environment.
std::filesystem::path DefaultSavePath(const char* xdgDataHome, const char* home);

}  // namespace slicefall
