#pragma once

#include <filesystem>

namespace slicefall {

// Exclusive ownership of a save for as long as the object lives: an advisory flock on
// "<save>.lock". The kernel drops it when the process dies, however it dies, so a killed game
// never leaves a stale lock behind. A second holder in this process conflicts too, because
// each holder opens its own file description.
//
// The lock file is opened for reading only, so a lock file another user made still locks. A
// holder that made the lock file removes it on release, so a start that is refused, or another
// user's game, leaves no file the save's owner may not open. That is safe because every holder
// checks, once it has the lock, that the name still leads to the file it locked, and tries
// again if not.
class SaveFileLock {
  public:
    // Throws std::runtime_error naming the save when another holder has it.
    explicit SaveFileLock(const std::filesystem::path& save);
    ~SaveFileLock();
    SaveFileLock(const SaveFileLock&) = delete;
    SaveFileLock& operator=(const SaveFileLock&) = delete;

    static std::filesystem::path LockPathFor(const std::filesystem::path& save);

  private:
    std::filesystem::path _path;
    int _fd = -1;
    bool _created = false;
};

}  // namespace slicefall
