/*
 * Starts a separate helper process and turns each driver call into one request line sent over a
 * socket pair and one response line read back. open() spawns the helper if none is connected, and
 * reads and writes go out only once it has answered the open request with success. If sending
 * fails or the responses end, exchange() calls stop(), which clears the open state, closes the
 * socket and collects the process's wait status. open() then builds its failure text from that
 * status.
 */
#include "link/helper_port_driver.hpp"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

extern char** environ;

namespace talverk::link {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHelperName = "talverk-portd";
constexpr const char* kElevator = "pkexec";
// Longer than any response: the longest is a failure's reason.
constexpr std::size_t kMaxResponseLength = 4096;

// Puts a waitpid() status in words: a helper that returned 1 gives "exit status 1", one killed by
// SIGKILL "signal 9".
std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    return "status " + std::to_string(status);
}

// send() may take only part of the text, so the loop goes on from `sent`: if 4 of 10 bytes went
// out, the next call offers the remaining 6.
bool SendAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // A helper that has gone away must not end this program with SIGPIPE.
        const ssize_t count = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

fs::path InstalledPortHelper() {
    return TALVERK_PORTD_INSTALL_PATH;
}

fs::path ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path{} : program.parent_path();
}

fs::path FindPortHelper(const fs::path& folder) {
    const fs::path beside = folder / kHelperName;
    // With an empty folder `beside` would be a bare name, looked up in the current directory, so
    // it is not tried.
    if (!folder.empty() && ::access(beside.c_str(), X_OK) == 0) {
        return beside;
    }
    return InstalledPortHelper();
}

std::vector<std::string> HelperCommand(const HelperLaunch& launch, bool root) {
    // An absolute path contains a slash, so posix_spawnp() runs this very file rather than
    // searching PATH when the helper is started directly.
    const std::string helper = fs::absolute(launch.helper).string();
    if (launch.simulated) {
        return {helper, "--simulated"};
    }
    if (root) {
        return {helper};
    }
    return {kElevator, helper};
}

HelperPortDriver::HelperPortDriver(HelperLaunch launch) : launch_(std::move(launch)) {
    if (launch_.helper.empty()) {
        launch_.helper = FindPortHelper();
    }
}

HelperPortDriver::~HelperPortDriver() {
    close();
}

bool HelperPortDriver::open() {
    if (open_) {
        return true;
    }
    if (socket_ < 0 && !start()) {
        return false;
    }
    const std::optional<HelperResponse> response = exchange({HelperVerb::kOpen});
    if (response && response->outcome == HelperOutcome::kOk) {
        open_ = true;
        failure_.clear();
        return true;
    }
    // An answer that is not a success leaves the helper connected, so it is stopped here; without
    // an answer exchange() has already stopped it and set `ended_`.
    if (response) {
        failure_ =
            response->text.empty() ? "the port helper cannot open the controller." : response->text;
        stop();
    } else if (command_.front() == kElevator) {
        failure_ = "the port helper did not start: pkexec ended with " + DescribeStatus(ended_) +
                   " (not authorized, or no polkit authentication agent); run as root, or install "
                   "the polkit action (README, \"For technicians: real readers\").";
    } else {
        failure_ = "the port helper " + launch_.helper.string() + " ended without answering (" +
                   DescribeStatus(ended_) + ").";
    }
    return false;
}

void HelperPortDriver::close() {
    if (open_) {
        exchange({HelperVerb::kClose});
    }
    // The exchange above may have stopped a helper that was gone; this second stop() then finds
    // nothing left to do.
    stop();
}

std::optional<std::uint8_t> HelperPortDriver::readByte(std::uint16_t port) {
    if (!open_) {
        return std::nullopt;
    }
    const std::optional<HelperResponse> response = exchange({HelperVerb::kRead, port});
    if (!response || response->outcome != HelperOutcome::kOk) {
        return std::nullopt;
    }
    return response->value;
}

bool HelperPortDriver::writeByte(std::uint16_t port, std::uint8_t value) {
    return open_ && ok({HelperVerb::kWrite, port, value});
}

bool HelperPortDriver::beginExclusive() {
    if (!open_) {
        return true;
    }
    const std::optional<HelperResponse> response = exchange({HelperVerb::kBegin});
    if (response && response->outcome == HelperOutcome::kOk) {
        failure_.clear();
        return true;
    }
    failure_ = response && !response->text.empty() ? response->text
                                                   : "the port helper cannot take the controller.";
    return false;
}

void HelperPortDriver::endExclusive() {
    if (open_) {
        exchange({HelperVerb::kEnd});
    }
}

bool HelperPortDriver::start() {
    command_ = HelperCommand(launch_, ::geteuid() == 0);
    int ends[2];
    // Both ends close on exec, while the copies made by dup2 stay open. The helper thus holds only
    // its own end, and sees end of input once this program closes the other.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        failure_ = "cannot connect to the port helper: " + std::generic_category().message(errno);
        return false;
    }
    // The helper talks on its standard input and output; its error output stays this program's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    // These pointers lead into the strings of `command_`, which must not change before the spawn
    // call returns.
    std::vector<char*> argv;
    for (std::string& word : command_) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // Returns the error number itself instead of setting errno.
    const int error = ::posix_spawnp(&pid_, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        pid_ = -1;
        failure_ = "cannot start the port helper " + command_.front() + ": " +
                   std::generic_category().message(error) + ".";
        return false;
    }
    socket_ = ends[0];
    responses_.emplace(socket_, kMaxResponseLength);
    return true;
}

std::optional<HelperResponse> HelperPortDriver::exchange(const HelperRequest& request) {
    if (socket_ < 0) {
        return std::nullopt;
    }
    if (SendAll(socket_, FormatRequest(request) + '\n')) {
        const LineReader::Line line = responses_->next();
        if (line.kind != LineReader::Kind::kEnd) {
            // A line that is no response fails this request only.
            return ParseResponse(line.text).value_or(HelperResponse{HelperOutcome::kFailed});
        }
    }
    stop();
    return std::nullopt;
}

bool HelperPortDriver::ok(const HelperRequest& request) {
    const std::optional<HelperResponse> response = exchange(request);
    return response && response->outcome == HelperOutcome::kOk;
}

void HelperPortDriver::stop() {
    open_ = false;
    responses_.reset();
    // The socket is closed before the wait below, since a helper still waiting for requests would
    // otherwise never end.
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    // A pid of -1 would make waitpid() wait for any child of this program.
    if (pid_ > 0) {
        while (::waitpid(pid_, &ended_, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
}

}  // namespace talverk::link
