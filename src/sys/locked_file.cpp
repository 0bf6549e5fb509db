#include "sys/locked_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace talverk::sys {

namespace {

// O_NOFOLLOW: a link planted at the path would make a root run create or lock whatever it points
// to. O_NONBLOCK: opening a planted FIFO would wait for a writer for ever.
constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr mode_t kLockMode = 0644;

}  // namespace

LockedFile::LockedFile(const std::filesystem::path& path) {
    // A lock needs no write access, so a file that another user created serves everyone; opening
    // without O_CREAT first also keeps clear of the rule against creating over other users' files
    // in sticky folders.
    fd_ = ::open(path.c_str(), kOpenFlags);
    if (fd_ < 0 && errno == ENOENT) {
        fd_ = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, kLockMode);
        // The creator's umask must not shut the next user out: everyone may read the lock.
        if (fd_ >= 0 && ::fchmod(fd_, kLockMode) != 0) {
            giveUp(errno);
            return;
        }
        if (fd_ < 0 && errno == EEXIST) {
            fd_ = ::open(path.c_str(), kOpenFlags);
        }
    }
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        giveUp(errno);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        giveUp(0);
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
    const int error = errno;
    if (error == EWOULDBLOCK) {
        state_ = State::kHeldElsewhere;
    }
    giveUp(error == EWOULDBLOCK ? 0 : error);
}

LockedFile::~LockedFile() {
    // Closing the last descriptor releases the lock.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string LockedFile::reason() const {
    if (state_ != State::kFailed) {
        return {};
    }
    if (error_ == 0) {
        return "not a regular file";
    }
    // O_NOFOLLOW's answer to a link at the path itself.
    if (error_ == ELOOP) {
        return "a symbolic link, not a regular file";
    }
    return std::generic_category().message(error_);
}

void LockedFile::giveUp(int error) {
    error_ = error;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace talverk::sys
