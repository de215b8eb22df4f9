#include "backends/sqlite/SaveFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace slicefall {
namespace {

// Whether path still names the file fd has open: a holder that made the lock file removes it
// on release, and one that locked the file just before it went holds nothing any more.
bool StillNamed(int fd, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

std::filesystem::path SaveFileLock::LockPathFor(const std::filesystem::path& save) {
    std::filesystem::path lock = save;
    // Appends to the file name instead of adding a path component: game.db gives game.db.lock.
    lock += ".lock";
    return lock;
}

SaveFileLock::SaveFileLock(const std::filesystem::path& save) : _path(LockPathFor(save)) {
    while (true) {
        // Made here unless it exists, so this holder knows whether the file is its own.
        _fd = ::open(_path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        _created = _fd >= 0;
        if (_fd < 0 && errno == EEXIST) {
            _fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
            if (_fd < 0 && errno == ENOENT) {
                continue;  // its holder removed it meanwhile
            }
        }
        if (_fd < 0) {
            throw std::runtime_error("cannot create the lock file '" + _path.string() +
                                     "' of save '" + save.string() + "': " + std::strerror(errno));
        }
        int result = 0;
        do {
            result = ::flock(_fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            const int error = errno;
            // Even one made here: whoever holds it now opened it first, and it is theirs.
            ::close(_fd);
            _fd = -1;
            if (error == EWOULDBLOCK) {
                throw std::runtime_error("another Slicefall is using the save file '" +
                                         save.string() +
                                         "'; close it first or pass a different --save");
            }
            throw std::runtime_error("cannot lock the save file '" + save.string() +
                                     "': " + std::strerror(error));
        }
        if (StillNamed(_fd, _path)) {
            return;
        }
        ::close(_fd);
        _fd = -1;
    }
}

SaveFileLock::~SaveFileLock() {
    if (_fd < 0) {
        return;
    }
    // Removed while still held, so no one can lock it in between and believe it theirs; and
    // only while the name still leads to it (a save's folder may have gone and come back).
    if (_created && StillNamed(_fd, _path)) {
        ::unlink(_path.c_str());
    }
    ::close(_fd);  // closing the only descriptor of this description drops the flock
}

}  // namespace slicefall
