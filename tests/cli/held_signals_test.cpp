#include "cli/held_signals.hpp"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/cli_app.hpp"
#include "events/virtual_clock_pump.hpp"
#include "support/read_all.hpp"

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// How a read through the simulated reader ends once the keyboard is back.
constexpr const char* kHandedBack =
    "Status: Read EEPROM OK\nKeyboard Status: Enable\nMouse Status: Enable\n";

// talverk-cli read on the simulated reader, in a process of its own so that a signal's default
// action ends or stops that process alone; it runs on the virtual clock and gets `signal` in the
// middle of the transfer. Its output and error output come through one pipe.
class HeldSignalsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "talverk-held-signals-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
        fs::remove_all(dir_);
    }

    void StartRead(int signal) {
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        child_ = ::fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            // A group of its own, whose parent is this test in another group of the session: the
            // kernel drops a stop signal in a group without such a parent, as when the test runs
            // in the background of a shell that has gone.
            ::setpgid(0, 0);
            ::dup2(pipe[1], STDOUT_FILENO);
            ::dup2(pipe[1], STDERR_FILENO);
            // A SIGQUIT that got through would leave a core file behind.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            events::VirtualClockPump pump;
            TransferPlatform platform{.pump = &pump};
            platform.controllerLock = dir_ / "controller.lock";
            pump.postAt(1000ms, [signal] { std::raise(signal); });
            const int exit = RunCli({"talverk-cli", "read", dir_ / "out.bin", "--simulated-reader"},
                                    std::cout, std::cerr, platform);
            std::cout.flush();
            ::_exit(exit);
        }
        ::close(pipe[1]);
        output_ = pipe[0];
    }

    // What the child wrote so far; everything once it has ended.
    std::string Output() {
        ::fcntl(output_, F_SETFL, O_NONBLOCK);
        return testing_support::ReadAll(output_);
    }

    int Wait(int options = 0) {
        int status = 0;
        EXPECT_EQ(::waitpid(child_, &status, options), child_);
        if (!WIFSTOPPED(status)) {
            child_ = -1;
        }
        return status;
    }

    fs::path dir_;
    pid_t child_ = -1;
    int output_ = -1;
};

TEST_F(HeldSignalsTest, SignalsThatEndTheProgramWaitForTheKeyboard) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        StartRead(signal);

        const int status = Wait();

        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_THAT(Output(),
                    EndsWith(std::string(kHandedBack) + "talverk-cli: stopped by signal " +
                             std::to_string(signal) +
                             " once the keyboard was handed back; nothing was written to \"" +
                             (dir_ / "out.bin").string() + "\"\n"));
        EXPECT_FALSE(fs::exists(dir_ / "out.bin"));
        ::close(output_);
        output_ = -1;
    }
}

TEST_F(HeldSignalsTest, CtrlZStopsTheProgramOnceTheKeyboardIsBack) {
    StartRead(SIGTSTP);

    const int stopped = Wait(WUNTRACED);

    ASSERT_TRUE(WIFSTOPPED(stopped)) << "status " << stopped;
    EXPECT_THAT(Output(), HasSubstr(kHandedBack));
    ASSERT_EQ(::kill(child_, SIGCONT), 0);
    const int ended = Wait();
    ASSERT_TRUE(WIFEXITED(ended));
    EXPECT_EQ(WEXITSTATUS(ended), kExitOk) << "carries on where it stopped";
    EXPECT_TRUE(fs::exists(dir_ / "out.bin"));
}

}  // namespace
}  // namespace talverk::cli
