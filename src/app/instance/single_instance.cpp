/*
 * Settles what a start may do from how its try for the lock ended. Only the holder listens on the
 * socket beside the lock. lock_ has to be initialised before frontRequests_, because
 * ListenWhenHeld asks it for the outcome.
 */
#include "app/instance/single_instance.hpp"

namespace talverk::app {
namespace {

sys::UserSocketListener ListenWhenHeld(const link::ControllerLock& lock,
                                       const std::filesystem::path& lockPath) {
    if (lock.held()) {
        return sys::UserSocketListener(FrontRequestPath(lockPath));
    }
    return sys::UserSocketListener();
}

}  // namespace

std::filesystem::path FrontRequestPath(const std::filesystem::path& lockPath) {
    return sys::UserSocketPathBeside(lockPath);
}

SingleInstance::SingleInstance(const std::filesystem::path& lockPath)
    : lock_(lockPath), frontRequests_(ListenWhenHeld(lock_, lockPath)) {
    switch (lock_.state()) {
        case link::ControllerLock::State::kHeld:
            start_ = Start::kFirst;
            return;
        case link::ControllerLock::State::kHeldElsewhere:
            // Reaching this user's socket proves the holder is this user's window; otherwise the
            // start can only report the lock as taken.
            start_ = sys::ReachUserListener(FrontRequestPath(lockPath)) ? Start::kOtherWindowRaised
                                                                        : Start::kHeldElsewhere;
            return;
        case link::ControllerLock::State::kFailed:
            start_ = Start::kWithoutLock;
            return;
    }
}

}  // namespace talverk::app
