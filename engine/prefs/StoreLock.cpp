#include "engine/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

StoreLock::~StoreLock() {
    release();
}

fs::path StoreLock::lockPathFor(const fs::path& store) {
    fs::path p = store;
    p += ".lock";
    return p;
}

StoreLock::Result StoreLock::acquire(const fs::path& store, std::string& why) {
    release();
    std::error_code ec;
    if (store.has_parent_path()) fs::create_directories(store.parent_path(), ec);
    const fs::path lockFile = lockPathFor(store);
    // flock rather than fcntl: its locks belong to the open file, so a second open in the
    // same process is refused too, and no other close of the file drops it.
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = lockFile.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        why = lockFile.string() + ": " + std::strerror(error);
        return error == EWOULDBLOCK ? Result::Busy : Result::Unavailable;
    }
    fd_ = fd;
    return Result::Held;
}

void StoreLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor of the open file drops the lock
    fd_ = -1;
}

}  // namespace engine
