#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace talverk::sys {

// A lock for `path` that no other process holds at the same time, from construction to
// destruction; a holder that dies lets it go. Taking it never waits. On POSIX it is an exclusive
// flock on the file at `path`, made if absent; only a regular file serves as the lock, and
// anything else planted at the path (a FIFO, a symbolic link, a device) is refused without being
// followed or waited on. On Windows it is a named kernel object, and no file is made.
class LockedFile {
  public:
    enum class State {
        kHeld,
        kHeldElsewhere,  // another holder has it
        kFailed,         // the lock could not be made or taken; reason() tells why
    };

    explicit LockedFile(const std::filesystem::path& path);
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    ~LockedFile();

    State state() const { return state_; }
    // The system's error number of the failure when the state is kFailed (errno on POSIX); 0 when
    // the path is no regular file.
    int error() const { return error_; }
    // Why the state is kFailed, in words; empty otherwise.
    std::string reason() const;

  private:
    // What keeps the lock while the state is kHeld: an open file, or a kernel object.
    struct Hold;

    std::unique_ptr<Hold> hold_;
    State state_ = State::kFailed;
    int error_ = 0;
};

}  // namespace talverk::sys
