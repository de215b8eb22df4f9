#include "engine/core/Log.h"

#include <iostream>

#include "engine/core/Escaped.h"

namespace slicefall {

bool Log::Echoes(Level level) const {
    switch (_echo) {
        case Echo::None:
            return false;
        case Echo::Problems:
            return level != Level::Info;
        case Echo::Everything:
            return true;
    }
    return false;
}

void Log::Write(Level level, std::string text) {
    // Lines quote outside text (keys, paths, names from the data); none may reach the terminal
    // raw. Escaping is idempotent, so text escaped where it was quoted stays as it is.
    text = Escaped(text);
    if (Echoes(level)) {
        static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
        std::cerr << kPrefix[static_cast<int>(level)] << text << '\n';
    }
    if (_lines.size() == MAX_LINES) {
        _lines.pop_front();
    }
    _lines.push_back({level, std::move(text)});
}

bool Log::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

std::size_t Log::Count(std::string_view fragment) const {
    std::size_t count = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds 1, and an empty
    // fragment matches every line.
    for (const Line& line : _lines) {
        if (line.text.find(fragment) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

}  // namespace slicefall
