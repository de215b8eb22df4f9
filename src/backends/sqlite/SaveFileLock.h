#pragma once

#include <filesystem>

namespace slicefall {

// Exclusive ownership of a save for as long as the object lives: an advisory flock on
// "<save>.lock". The kernel drops it when the process dies, however it dies, so a killed game
// never leaves a stale lock behind. A second holder in this process conflicts too, because
// each holder opens its own file description. The lock file is left in place on release:
// unlinking it would let two openers lock two different files of the same name.
class SaveFileLock {
  public:
    // Throws std::runtime_error naming the save when another holder has it.
    explicit SaveFileLock(const std::filesystem::path& save);
    ~SaveFileLock();
    SaveFileLock(const SaveFileLock&) = delete;
    SaveFileLock& operator=(const SaveFileLock&) = delete;

    static std::filesystem::path LockPathFor(const std::filesystem::path& save);

  private:
    int _fd = -1;
};

}  // namespace slicefall
