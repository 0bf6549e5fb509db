/*
 * Starts the helper as a child process and exchanges lines with it over one end of a socket pair;
 * the child has the other end as its standard input and output. The constructor throws nothing for
 * a failed start: it leaves socket_ at -1 and responses_ empty, so send() and receive() come back
 * empty-handed and whyGone() explains from startError_. Once a helper has run, reap() closes the
 * socket and collects the wait status that whyGone() puts into words. No exchange is possible
 * after that.
 */
#include "ports/helper_process.hpp"

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "sys/posix/send_fully.hpp"

extern char** environ;

namespace talverk::ports {
namespace {

// Longer than any response: the longest is a failure's reason.
constexpr std::size_t kMaxResponseLength = 4096;

std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    return "status " + std::to_string(status);
}

}  // namespace

HelperProcess::HelperProcess(std::vector<std::string> command) : command_(std::move(command)) {
    int ends[2];
    // Both ends close on exec, while the dup2 copies at 0 and 1 stay open. The child thus keeps no
    // copy of this program's end, which would hide the end of input from it.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        startError_ = errno;
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& word : command_) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // The error number is the return value here, not errno.
    startError_ = ::posix_spawnp(&pid_, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (startError_ != 0) {
        ::close(ends[0]);
        pid_ = -1;
        return;
    }
    socket_ = ends[0];
    responses_.emplace(socket_, kMaxResponseLength);
}

HelperProcess::~HelperProcess() {
    reap();
}

bool HelperProcess::send(std::string_view line) {
    if (socket_ < 0) {
        return false;
    }
    // A helper that has gone away must not end this program with SIGPIPE.
    return sys::SendFully(socket_, std::string(line) + '\n');
}

std::optional<std::string> HelperProcess::receive() {
    if (!responses_) {
        return std::nullopt;
    }
    // An overlong line carries empty text, so the caller gets an empty string, which
    // ParseResponse() rejects; nullopt is kept for the end of input.
    LineReader::Line line = responses_->next();
    if (line.kind == LineReader::Kind::kEnd) {
        return std::nullopt;
    }
    // A line too long to be a response reads as none.
    return std::move(line.text);
}

std::string HelperProcess::whyGone() {
    if (startError_ != 0) {
        return "cannot start the port helper " + command_.front() + ": " +
               std::generic_category().message(startError_) + ".";
    }
    reap();
    if (command_.front() == kElevator) {
        return "the port helper did not start: pkexec ended with " + DescribeStatus(ended_) +
               " (not authorized, or no polkit authentication agent); run as root, or install "
               "the polkit action (README, \"For technicians: real readers\").";
    }
    return "the port helper " + command_.front() + " ended without answering (" +
           DescribeStatus(ended_) + ").";
}

bool HelperProcess::gone() {
    if (socket_ < 0) {
        return true;
    }
    // A helper that ended has closed its end; one that lives says nothing unasked.
    pollfd watch{.fd = socket_, .events = POLLIN | POLLRDHUP, .revents = 0};
    // A timeout of 0 looks without waiting.
    while (::poll(&watch, 1, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return (watch.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0;
}

void HelperProcess::reap() {
    // Closing comes before waiting: a helper still reading would otherwise see no end of input,
    // and waitpid() would block. Resetting the fields makes a second call harmless, as when the
    // destructor follows whyGone().
    responses_.reset();
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    if (pid_ > 0) {
        while (::waitpid(pid_, &ended_, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
}

}  // namespace talverk::ports
