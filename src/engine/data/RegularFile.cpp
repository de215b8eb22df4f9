/*
 * Judges a path by its status and size without opening it, and returns the first problem found as
 * a phrase, or an empty string.
 */
#include "engine/data/RegularFile.h"

#include <system_error>

namespace slicefall {

std::string RegularFile::Problem(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A folder or a missing file is no file to open.
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        return "cannot be opened";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "is not a regular file";
    }
    // The file may vanish after the status call; this overload then sets error instead of
    // throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return "cannot be opened (" + error.message() + ")";
    }
    if (size > maxBytes) {
        constexpr std::uintmax_t MB = 1024 * 1024;
        // A limit of 16777216 reads "16 MB", one of 1500 "1500 bytes".
        return "is larger than " + (maxBytes >= MB && maxBytes % MB == 0
                                        ? std::to_string(maxBytes / MB) + " MB"
                                        : std::to_string(maxBytes) + " bytes");
    }
    return {};
}

}  // namespace slicefall
