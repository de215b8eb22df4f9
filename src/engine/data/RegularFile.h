#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace slicefall {

// Whether a file given on the command line can be read whole before it is opened: opening a
// FIFO waits for a writer, and a device or an endless file never ends.
class RegularFile {
  public:
    // Empty when the path names a regular file (links followed) of at most maxBytes; else what
    // is wrong, as a short phrase to follow the file's name: "cannot be opened" (missing, a
    // folder), "is not a regular file" (a FIFO, a device, a socket) or "is larger than N MB".
    static std::string Problem(const std::filesystem::path& path, std::uintmax_t maxBytes);
};

}  // namespace slicefall
