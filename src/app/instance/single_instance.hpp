#pragma once

#include <filesystem>

#include "link/controller_lock.hpp"
#include "sys/user_socket.hpp"

namespace talverk::app {

// A window program runs once per machine: it holds its lock for its whole life (the real window's
// lock also keeps the command line's transfers away). A later start by the same user asks the
// running window to come to the front, through a socket beside the lock that only this user
// reaches. Made before anything of Qt, so a start that ends needs no display.
class SingleInstance {
  public:
    enum class Start {
        kFirst,              // holds the lock: the window runs
        kWithoutLock,        // the lock cannot be taken at all; the window runs all the same
        kOtherWindowRaised,  // this user's window of the program runs and was asked to the front
        kHeldElsewhere,      // another program, or another user's window, holds the lock
    };

    explicit SingleInstance(const std::filesystem::path& lockPath);

    Start start() const { return start_; }
    const link::ControllerLock& lock() const { return lock_; }
    // Where later starts reach this window; it listens only when this start holds the lock.
    const sys::UserSocketListener& frontRequests() const { return frontRequests_; }

  private:
    link::ControllerLock lock_;
    // After the lock, so the socket file is gone before the lock is given up.
    sys::UserSocketListener frontRequests_;
    Start start_ = Start::kWithoutLock;
};

// The socket beside `lockPath` for the user this program runs as.
std::filesystem::path FrontRequestPath(const std::filesystem::path& lockPath);

}  // namespace talverk::app
