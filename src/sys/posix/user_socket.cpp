/*
 * Lets one process of a user signal another through a Unix socket, where the connection itself is
 * the message and no data is sent. The listener binds a socket file, and acceptWaiting tells
 * whether this user has connected; ReachUserListener is the other end. Both sides compare the
 * peer's user with their own effective one.
 */
#include "sys/user_socket.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

namespace talverk::sys {
namespace {

constexpr int kBacklog = 8;

std::optional<sockaddr_un> Address(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // The path needs room for its closing zero: with Linux's 108-byte sun_path, 107 bytes fit and
    // 108 are refused.
    if (text.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::ranges::copy(text, address.sun_path);
    return address;
}

const sockaddr* Generic(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

bool PeerIsThisUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies these credentials, so the peer cannot state another user's.
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

// Anything but a socket stays: binding then fails and says so.
void RemoveLeftSocket(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
        ::unlink(path.c_str());
    }
}

}  // namespace

UserSocketListener::UserSocketListener(std::filesystem::path path) : path_(std::move(path)) {
    const std::optional<sockaddr_un> address = Address(path_);
    if (!address) {
        error_ = ENAMETOOLONG;
        return;
    }
    // Non-blocking, so acceptWaiting returns once no connection is left instead of waiting for the
    // next.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    // bind fails with EADDRINUSE on a socket file left by a listener that died.
    RemoveLeftSocket(path_);
    if (::bind(fd, Generic(*address), sizeof *address) != 0) {
        // Saved before close, which may change errno.
        error_ = errno;
        ::close(fd);
        return;
    }
    // Nobody can connect before listen(), so by then the file is this user's alone.
    if (::chmod(path_.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, kBacklog) != 0) {
        error_ = errno;
        ::unlink(path_.c_str());
        ::close(fd);
        return;
    }
    // Set only when all steps succeeded, so the destructor never unlinks a path this listener
    // failed to bind.
    fd_ = fd;
}

UserSocketListener::~UserSocketListener() {
    if (fd_ >= 0) {
        ::unlink(path_.c_str());
        ::close(fd_);
    }
}

bool UserSocketListener::acceptWaiting() const {
    bool fromThisUser = false;
    for (;;) {
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            // A connection dropped before it was accepted says nothing about those queued behind
            // it.
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return fromThisUser;
        }
        // One connection from this user is enough; later ones from others do not undo it.
        fromThisUser = PeerIsThisUser(connection) || fromThisUser;
        ::close(connection);
    }
}

bool ReachUserListener(const std::filesystem::path& path) {
    const std::optional<sockaddr_un> address = Address(path);
    if (!address) {
        return false;
    }
    // Non-blocking, so a listener with a full queue makes connect fail at once rather than wait.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    const bool reached =
        ::connect(fd, Generic(*address), sizeof *address) == 0 && PeerIsThisUser(fd);
    ::close(fd);
    return reached;
}

std::filesystem::path UserSocketPathBeside(const std::filesystem::path& file) {
    // The user's number keeps users apart in one folder: for user 1000, data/app.lock gives
    // data/app-1000.socket.
    return file.parent_path() /
           (file.stem().string() + '-' + std::to_string(::geteuid()) + ".socket");
}

}  // namespace talverk::sys
