#pragma once

#include <filesystem>
#include <string>

namespace talverk::link {

inline constexpr const char* kControllerLockPath = "/run/lock/talverk-setup.lock";

// Only one program at a time talks to the keyboard controller: whoever holds this machine-wide
// lock, from construction to destruction. Taking it never waits. The lock lives in a folder that
// everyone may write to, so only a regular file serves as the lock: anything else planted there
// (a FIFO, a symbolic link, a device) is refused without being followed or waited on.
class ControllerLock {
  public:
    enum class State {
        kHeld,
        kHeldElsewhere,  // another program holds it
        kFailed,         // the lock file could not be opened or locked; reason() tells why
    };

    explicit ControllerLock(const std::filesystem::path& path = kControllerLockPath);
    ControllerLock(const ControllerLock&) = delete;
    ControllerLock& operator=(const ControllerLock&) = delete;
    ~ControllerLock();

    bool held() const { return state_ == State::kHeld; }
    State state() const { return state_; }
    // errno of the failure when the state is kFailed; 0 when the path is no regular file.
    int error() const { return error_; }
    // Why the state is kFailed, in words; empty otherwise.
    std::string reason() const;

  private:
    // Closes the lock file, noting `error` (0 for none).
    void giveUp(int error);

    int fd_ = -1;
    State state_ = State::kFailed;
    int error_ = 0;
};

}  // namespace talverk::link
