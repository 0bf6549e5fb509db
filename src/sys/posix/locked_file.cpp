#include "sys/locked_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "sys/error_text.hpp"
#include "sys/unique_fd.hpp"

namespace talverk::sys {

namespace {

// O_NOFOLLOW: a link planted at the path would make a root run create or lock whatever it points
// to. O_NONBLOCK: opening a planted FIFO would wait for a writer for ever.
constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr mode_t kLockMode = 0644;

}  // namespace

// Closing the last descriptor releases the lock.
struct LockedFile::Hold {
    UniqueFd fd;
};

LockedFile::LockedFile(const std::filesystem::path& path) {
    // A lock needs no write access, so a file that another user created serves everyone; opening
    // without O_CREAT first also keeps clear of the rule against creating over other users' files
    // in sticky folders.
    UniqueFd fd{::open(path.c_str(), kOpenFlags)};
    if (!fd.valid() && errno == ENOENT) {
        fd = UniqueFd{::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, kLockMode)};
        // The creator's umask must not shut the next user out: everyone may read the lock.
        if (fd.valid() && ::fchmod(fd.get(), kLockMode) != 0) {
            error_ = errno;
            return;
        }
        if (!fd.valid() && errno == EEXIST) {
            fd = UniqueFd{::open(path.c_str(), kOpenFlags)};
        }
    }
    if (!fd.valid()) {
        error_ = errno;
        return;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        error_ = errno;
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        hold_ = std::make_unique<Hold>(Hold{std::move(fd)});
        state_ = State::kHeld;
    } else if (errno == EWOULDBLOCK) {
        state_ = State::kHeldElsewhere;
    } else {
        error_ = errno;
    }
}

LockedFile::~LockedFile() = default;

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
    return ErrorText(error_);
}

}  // namespace talverk::sys
