#include "backends/desktop/SavePath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace slicefall {
namespace {

// The home folder from the user database, for sessions started without HOME.
std::string PasswdHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

// Not SDL_GetPrefPath: it takes an empty XDG_DATA_HOME for the root folder and a relative one as
// relative to the working folder, has no user-database fallback without HOME, and makes the
// folders as it looks; in those cases it would not find the saves kept here.
std::filesystem::path DefaultSavePath(const char* xdgDataHome, const char* home) {
    // The base directory rules ignore relative values.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return std::filesystem::path(xdgDataHome) / "slicefall" / "save.db";
    }
    if (home == nullptr || home[0] == '\0') {
        throw std::runtime_error("no home folder to keep the save in; pass --save PATH");
    }
    return std::filesystem::path(home) / ".local" / "share" / "slicefall" / "save.db";
}

std::filesystem::path DefaultSavePath() {
    const char* home = std::getenv("HOME");
    std::string fallback;
    if (home == nullptr || home[0] == '\0') {
        fallback = PasswdHome();
        home = fallback.c_str();
    }
    return DefaultSavePath(std::getenv("XDG_DATA_HOME"), home);
}

}  // namespace slicefall
