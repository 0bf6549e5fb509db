#pragma once

#include <filesystem>
#include <string>

namespace talverk::sys {

// An exclusive flock on the file at `path`, made if absent, from construction to destruction.
// Taking it never waits. Only a regular file serves as the lock: anything else planted at the path
// (a FIFO, a symbolic link, a device) is refused without being followed or waited on.
class LockedFile {
  public:
    enum class State {
        kHeld,
        kHeldElsewhere,  // another holder has it
        kFailed,         // the file could not be opened or locked; reason() tells why
    };

    explicit LockedFile(const std::filesystem::path& path);
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    ~LockedFile();

    State state() const { return state_; }
    // errno of the failure when the state is kFailed; 0 when the path is no regular file.
    int error() const { return error_; }
    // Why the state is kFailed, in words; empty otherwise.
    std::string reason() const;

  private:
    // Closes the file, noting `error` (0 for none).
    void giveUp(int error);

    int fd_ = -1;
    State state_ = State::kFailed;
    int error_ = 0;
};

}  // namespace talverk::sys
