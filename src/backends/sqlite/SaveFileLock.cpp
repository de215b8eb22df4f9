/*
 * Takes a non-blocking exclusive flock on a file beside the save and holds it through the open
 * descriptor. A throwing constructor leaves no object to destroy, so its failure path closes the
 * descriptor itself.
 */
#include "backends/sqlite/SaveFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace slicefall {

std::filesystem::path SaveFileLock::LockPathFor(const std::filesystem::path& save) {
    std::filesystem::path lock = save;
    // Appends to the file name instead of adding a path component: game.db gives game.db.lock.
    lock += ".lock";
    return lock;
}

SaveFileLock::SaveFileLock(const std::filesystem::path& save) {
    const std::filesystem::path lockPath = LockPathFor(save);
    _fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        throw std::runtime_error("cannot create the lock file '" + lockPath.string() +
                                 "' of save '" + save.string() + "': " + std::strerror(errno));
    }
    int result = 0;
    // A signal can interrupt the call before it has an answer; that is retried, other errors are
    // not.
    do {
        result = ::flock(_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(_fd);
        _fd = -1;
        if (error == EWOULDBLOCK) {
            throw std::runtime_error("another Slicefall is using the save file '" + save.string() +
                                     "'; close it first or pass a different --save");
        }
        throw std::runtime_error("cannot lock the save file '" + save.string() +
                                 "': " + std::strerror(error));
    }
}

SaveFileLock::~SaveFileLock() {
    if (_fd >= 0) {
        ::close(_fd);  // closing the only descriptor of this description drops the flock
    }
}

}  // namespace slicefall
