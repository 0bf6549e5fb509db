#pragma once

#include <filesystem>

namespace talverk::link {

inline constexpr const char* kControllerLockPath = "/run/lock/talverk-setup.lock";

// Only one program at a time talks to the keyboard controller: whoever holds this machine-wide
// lock, from construction to destruction. Taking it never waits.
class ControllerLock {
  public:
    enum class State {
        kHeld,
        kHeldElsewhere,  // another program holds it
        kFailed,         // the lock file could not be opened or locked; error() tells why
    };

    explicit ControllerLock(const std::filesystem::path& path = kControllerLockPath);
    ControllerLock(const ControllerLock&) = delete;
    ControllerLock& operator=(const ControllerLock&) = delete;
    ~ControllerLock();

    bool held() const { return state_ == State::kHeld; }
    State state() const { return state_; }
    // errno of the failure when the state is kFailed.
    int error() const { return error_; }

  private:
    int fd_ = -1;
    State state_ = State::kFailed;
    int error_ = 0;
};

}  // namespace talverk::link
