#include "app/CommandLineChecks.h"

#include <algorithm>
#include <vector>

#include "engine/core/Escaped.h"

namespace slicefall {

namespace {

// An argument longer than this is shown in messages by its start alone.
constexpr std::size_t kShownArgumentBytes = 200;
constexpr std::size_t kArgumentExcerptBytes = 48;

}  // namespace

std::string CommandLineChecks::Excerpt(std::string_view value) {
    return Escaped(value, kArgumentExcerptBytes);
}

std::string CommandLineChecks::Shortened(std::string message, int argc, char** argv) {
    std::vector<std::string_view> longValues;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.size() > kShownArgumentBytes) {
            longValues.push_back(argument);
            if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
                longValues.push_back(argument.substr(equals + 1));
            }
        }
    }
    // The longest first, so a value inside an argument is not replaced before the argument.
    std::sort(longValues.begin(), longValues.end(),
              [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (const std::string_view value : longValues) {
        if (value.size() <= kShownArgumentBytes) {
            continue;
        }
        const std::string shown = Excerpt(value);
        // As typed, or as a message that escaped it quoted it.
        for (const std::string& quoted : {std::string(value), Escaped(value)}) {
            for (std::size_t at = message.find(quoted); at != std::string::npos;
                 at = message.find(quoted, at + shown.size())) {
                message.replace(at, quoted.size(), shown);
            }
        }
    }
    return Escaped(message);
}

}  // namespace slicefall
