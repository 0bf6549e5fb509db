// The whole window program against a display that breaks off its first connection during the
// handshake, as an X server that resets when its last client leaves breaks off every connection
// that arrives meanwhile. Later connections reach a real X server (Xvfb).

#include "app/instance/x_display_hold.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_folder.hpp"

extern char** environ;

namespace talverk::app {
namespace {

const std::filesystem::path kSocketFolder = "/tmp/.X11-unix";

pid_t Spawn(std::vector<std::string> arguments, std::vector<std::string> environment,
            const posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

std::vector<std::string> Environment(const std::vector<std::string>& changes = {}) {
    std::vector<std::string> variables(
        environ, environ + [] {
            std::size_t count = 0;
            while (environ[count] != nullptr) {
                ++count;
            }
            return count;
        }());
    variables.insert(variables.end(), changes.begin(), changes.end());
    return variables;
}

// An Xvfb of the test's own on a free display.
class Xvfb {
  public:
    Xvfb() {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        // It tells of each display it finds taken on the way.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_ = Spawn({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                     Environment(), &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        char digit = 0;
        while (read(ready[0], &digit, 1) == 1 && digit != '\n') {
            number_ += digit;
        }
        close(ready[0]);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool spawned() const { return pid_ > 0; }
    bool ready() const { return !number_.empty(); }
    std::filesystem::path socket() const { return kSocketFolder / ("X" + number_); }

  private:
    pid_t pid_ = -1;
    std::string number_;
};

// A display of its own whose first connection is broken off; from then on it leads to `server`.
// A client tries the abstract socket of a display first and its socket file after that: the
// abstract one breaks the first connection off and then goes away; the file leads to the server.
class BreakingDisplay {
  public:
    explicit BreakingDisplay(const Xvfb& server) {
        for (int number = 700 + getpid() % 200; number < 1000 && listener_ < 0; ++number) {
            const std::filesystem::path file = kSocketFolder / ("X" + std::to_string(number));
            std::error_code error;
            std::filesystem::create_symlink(server.socket(), file, error);
            if (error) {
                continue;
            }
            listener_ = ListenAbstract(file);
            if (listener_ < 0) {
                std::filesystem::remove(file);
                continue;
            }
            file_ = file;
            display_ = ':' + std::to_string(number);
        }
    }
    BreakingDisplay(const BreakingDisplay&) = delete;
    BreakingDisplay& operator=(const BreakingDisplay&) = delete;
    ~BreakingDisplay() {
        stopListening();
        if (!file_.empty()) {
            std::filesystem::remove(file_);
        }
    }

    bool made() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

    // Waits for the first connection and breaks it off in the middle of the handshake.
    bool breakFirstConnection() {
        pollfd waiting{.fd = listener_, .events = POLLIN, .revents = 0};
        if (poll(&waiting, 1, 60'000) != 1) {
            return false;
        }
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        stopListening();
        if (connection < 0) {
            return false;
        }
        close(connection);
        return true;
    }

  private:
    static int ListenAbstract(const std::filesystem::path& file) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        file.native().copy(address.sun_path + 1, sizeof address.sun_path - 2);
        const auto size =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + file.native().size());
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
            listen(fd, 4) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }
    void stopListening() {
        if (listener_ >= 0) {
            close(listener_);
            listener_ = -1;
        }
    }

    int listener_ = -1;
    std::filesystem::path file_;
    std::string display_;
};

class XDisplayHoldTest : public testing_support::TemporaryFolderTest {};

TEST_F(XDisplayHoldTest, AWindowWhoseFirstConnectionIsBrokenOffConnectsAgain) {
    const Xvfb server;
    if (!server.spawned()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(server.ready());
    BreakingDisplay display(server);
    ASSERT_TRUE(display.made());

    const pid_t window = Spawn({TALVERK_WINDOW_ONCE, folder_.string()},
                               Environment({"DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb",
                                            "ASAN_OPTIONS=detect_leaks=0"}));
    ASSERT_GT(window, 0);
    const bool broken = display.breakFirstConnection();
    int status = 0;
    waitpid(window, &status, 0);

    ASSERT_TRUE(broken) << "the window never connected";
    ASSERT_TRUE(WIFEXITED(status)) << "the window ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace talverk::app
