#include "backends/desktop/DesktopUrlOpener.h"

#include <SDL.h>

#if defined(__unix__) && !defined(__ANDROID__)
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#endif

namespace slicefall {

namespace {

#if defined(__unix__) && !defined(__ANDROID__)
// Whether a program of that name can be executed from the search path, as execvp looks for it.
bool OnSearchPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/bin:/usr/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::string candidate = (folder.empty() ? "." : std::string(folder)) + "/" + program;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) &&
            access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        folders.remove_prefix(colon + 1);
    }
}
#endif

}  // namespace

bool DesktopUrlOpener::LaunchBrowser(const std::string& url) {
#if defined(__unix__) && !defined(__ANDROID__)
    // SDL does not wait for xdg-open and reports success even when there is none to start; a
    // desktop without it is told apart here, so that the page not opening is still reported.
    if (!OnSearchPath("xdg-open")) {
        return false;
    }
#endif
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace slicefall
