#pragma once

#include <filesystem>

namespace talverk::sys {

// A Unix stream socket through which later starts reach the program this user runs: the socket
// file is this user's alone, and each side checks that its peer runs as this user.
class UserSocketListener {
  public:
    // Listens nowhere.
    UserSocketListener() = default;
    // Only the holder of the lock that guards `path` may listen there: a socket file found there
    // was left behind by a program that ended without removing it, and is replaced.
    explicit UserSocketListener(std::filesystem::path path);
    UserSocketListener(const UserSocketListener&) = delete;
    UserSocketListener& operator=(const UserSocketListener&) = delete;
    // Stops listening and removes the socket file.
    ~UserSocketListener();

    bool listening() const { return fd_ >= 0; }
    // errno of the failure when not listening.
    int error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    // Readable while a connection waits; taking connections never blocks.
    int descriptor() const { return fd_; }
    // Takes and closes every connection waiting now; true when one of them came from this user.
    bool acceptWaiting() const;

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    int error_ = 0;
};

// Where this user's socket beside `file` lives: its folder, its stem, '-' and the user's number,
// ".socket"; each user of a shared folder has one of their own.
std::filesystem::path UserSocketPathBeside(const std::filesystem::path& file);

// Connects to whoever listens at `path` and hangs up: true when that is a program of this user.
// Never waits for the listener to take the connection.
bool ReachUserListener(const std::filesystem::path& path);

}  // namespace talverk::sys
