#include "link/controller_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace talverk::link {

ControllerLock::ControllerLock(const std::filesystem::path& path) {
    // A lock needs no write access, so a file that another user created serves everyone; opening
    // without O_CREAT first also keeps clear of the rule against creating over other users' files
    // in sticky folders.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::kHeld;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::kHeldElsewhere;
    } else {
        error_ = errno;
    }
    ::close(fd_);
    fd_ = -1;
}

ControllerLock::~ControllerLock() {
    // Closing the last descriptor releases the lock.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace talverk::link
