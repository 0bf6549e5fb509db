#pragma once

#include <filesystem>
#include <string>

#include "sys/locked_file.hpp"

namespace talverk::link {

#ifdef _WIN32
// Only its name is used: the lock is a kernel object, and no file is made.
inline constexpr const char* kControllerLockPath = "C:/ProgramData/talverk-setup/controller.lock";
#else
inline constexpr const char* kControllerLockPath = "/run/lock/talverk-setup.lock";
#endif

// Only one program at a time talks to the keyboard controller: whoever holds this machine-wide
// lock, from construction to destruction. Taking it never waits. On POSIX the lock lives in a
// folder that everyone may write to, so only a regular file serves as the lock: anything else
// planted there (a FIFO, a symbolic link, a device) is refused without being followed or waited
// on.
class ControllerLock {
  public:
    using State = sys::LockedFile::State;

    explicit ControllerLock(const std::filesystem::path& path = kControllerLockPath)
        : file_(path) {}

    bool held() const { return state() == State::kHeld; }
    State state() const { return file_.state(); }
    // The system's error number of the failure when the state is kFailed; 0 when the path is no
    // regular file.
    int error() const { return file_.error(); }
    // Why the state is kFailed, in words; empty otherwise.
    std::string reason() const { return file_.reason(); }

  private:
    sys::LockedFile file_;
};

}  // namespace talverk::link
