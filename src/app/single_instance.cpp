/*
 * Decides what kind of start this is from the state of the lock. The holder listens on a socket
 * beside the lock file, and a start that finds the lock taken tries that socket to reach the
 * running window.
 */
#include "app/single_instance.hpp"

#include <unistd.h>

#include <string>

namespace talverk::app {
namespace {

UserSocketListener ListenWhenHeld(const link::ControllerLock& lock,
                                  const std::filesystem::path& lockPath) {
    if (lock.held()) {
        return UserSocketListener(FrontRequestPath(lockPath));
    }
    return UserSocketListener();
}

}  // namespace

// With user id 1000, "/run/lock/talverk-setup-sim.lock" gives
// "/run/lock/talverk-setup-sim-1000.socket". The id keeps users apart, so a start only tries a
// window of its own user.
std::filesystem::path FrontRequestPath(const std::filesystem::path& lockPath) {
    return lockPath.parent_path() /
           (lockPath.stem().string() + '-' + std::to_string(::geteuid()) + ".socket");
}

// `lock_` has to be declared before `frontRequests_` in the class: members are initialised in that
// order, and the listener depends on whether the lock is held.
SingleInstance::SingleInstance(const std::filesystem::path& lockPath)
    : lock_(lockPath), frontRequests_(ListenWhenHeld(lock_, lockPath)) {
    switch (lock_.state()) {
        case link::ControllerLock::State::kHeld:
            start_ = Start::kFirst;
            return;
        case link::ControllerLock::State::kHeldElsewhere:
            start_ = ReachUserListener(FrontRequestPath(lockPath)) ? Start::kOtherWindowRaised
                                                                   : Start::kHeldElsewhere;
            return;
        case link::ControllerLock::State::kFailed:
            start_ = Start::kWithoutLock;
            return;
    }
}

}  // namespace talverk::app
