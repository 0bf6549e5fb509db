/*
 * Runs Xvfb as a child process and learns its display through a pipe: the child gets the write end
 * as -displayfd, the parent reads the number back. If the pipe, the fork or the start fails, the
 * display name stays empty. The destructor ends and reaps the child if there is one.
 */
#include "xvfb_server.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <vector>

namespace talverk::app::fakes {
namespace {

// Xvfb writes its display number and a newline once it takes connections.
std::string ReadDisplayNumber(int fd) {
    constexpr int kStartTimeoutMs = 20000;
    std::string number;
    std::array<char, 16> chunk{};
    pollfd ready{fd, POLLIN, 0};
    // The number may come in pieces, so reading goes on to the newline; the 20 seconds bound each
    // wait, not the whole start.
    while (number.find('\n') == std::string::npos && poll(&ready, 1, kStartTimeoutMs) == 1) {
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got <= 0) {
            return {};
        }
        number.append(chunk.data(), static_cast<std::size_t>(got));
    }
    const std::size_t end = number.find('\n');
    return end == std::string::npos || end == 0 ? std::string() : number.substr(0, end);
}

}  // namespace

XvfbServer::XvfbServer(std::vector<std::string> options) {
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) {
        return;
    }
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(pipe[1]),
                                     "-nolisten", "tcp",        "-noreset",
                                     "-screen",   "0",          "1280x1024x24"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The server goes with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would send no signal, so the child checks
        // that it still has the same one.
        if (getppid() == parent) {
            close(pipe[0]);
            execvp(argv[0], argv.data());
        }
        _exit(127);
    }
    // With this copy open, a server that exits early would not give end-of-file.
    close(pipe[1]);
    if (pid_ > 0) {
        if (const std::string number = ReadDisplayNumber(pipe[0]); !number.empty()) {
            display_ = ":" + number;
        }
    }
    close(pipe[0]);
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace talverk::app::fakes
