/*
 * Runs the built helper programs as child processes and checks what their client sees: answers,
 * exit status and error output. Helper speaks the line protocol directly, one request and one
 * answer at a time; its end() has to come before errors(), which reads to the end of the stream.
 * HelperClient instead runs a whole EEPROM transfer through a launched helper, with time kept by a
 * virtual clock. The "simulated wire" line that a helper leaves on its error output lets tests
 * compare, byte by byte, what was written before and after a client vanished.
 */
#include "portd/port_daemon.hpp"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/port_backend.hpp"
#include "events/virtual_clock_pump.hpp"
#include "image/default_image.hpp"
#include "link/port_access.hpp"
#include "link/port_driver.hpp"
#include "link/recording_status_panels.hpp"
#include "ports/helper_launch.hpp"
#include "ports/line_reader.hpp"
#include "reader/eeprom_transfer.hpp"
#include "reader/reader_messages.hpp"
#include "reader/transfer_stack.hpp"
#include "reader/transfer_window.hpp"
#include "support/read_all.hpp"
#include "support/temporary_folder.hpp"

// POSIX leaves this declaration to the program; posix_spawn needs it to pass on this process's
// environment.
extern char** environ;

namespace talverk::portd {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing_support::ReadAll;

namespace fs = std::filesystem;

constexpr const char* kHelper = TALVERK_PORTD_SIM_PATH;
constexpr const char* kInstalledHelper = TALVERK_PORTD_PATH;

// A built helper as its client sees it: requests on its input, responses on its output. Always
// talverk-portd-sim, or talverk-portd with arguments it refuses, so no test reaches this machine's
// ports.
class Helper {
  public:
    explicit Helper(std::vector<std::string> args = {}, const char* program = kHelper) {
        int ends[2];
        int errors[2];
        // One socket pair carries both directions, the child's end serving as its input and its
        // output. Close-on-exec keeps the client's end out of the helper, which would otherwise
        // hold its own input open and not see the client go.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        EXPECT_EQ(::pipe2(errors, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 clears close-on-exec on the copies, so descriptors 0, 1 and 2 survive the exec
        // while the originals do not.
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
        args.insert(args.begin(), program);
        // argv points into the strings of args, so args must not change after this loop; the
        // program went in first, as argv[0].
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        EXPECT_EQ(::posix_spawn(&pid_, program, &actions, nullptr, argv.data(), environ), 0);
        // With the helper started, this process gives up its copies of the child's ends. While it
        // held the write end of the error pipe, errors() would wait for an end of stream that
        // could not come.
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        ::close(errors[1]);
        client_ = ends[0];
        errors_ = errors[0];
        responses_.emplace(client_, 4096);
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;
    // Covers a test that stops at a failed assertion, so no child is left behind; after an
    // explicit end() the second call finds nothing to close or wait for.
    ~Helper() {
        end();
        ::close(errors_);
    }

    pid_t pid() const { return pid_; }

    // Sends one line and takes the next line back as its answer. MSG_NOSIGNAL turns a helper that
    // has gone into a failed expectation instead of a SIGPIPE that ends the test program.
    std::string request(const std::string& line) {
        const std::string sent = line + '\n';
        EXPECT_EQ(::send(client_, sent.data(), sent.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(sent.size()));
        return responses_->next().text;
    }

    // The client goes away, as one that dies does; the helper's exit status.
    int end() {
        // The close comes before the wait: it is the end of input that lets the helper finish, and
        // waiting first could block for good.
        if (client_ >= 0) {
            ::close(client_);
            client_ = -1;
        }
        if (pid_ > 0) {
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
        // The status is kept in a field, so a repeated call gives the same result; a helper killed
        // by a signal has no exit status and gives -1.
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

    // What the helper wrote to its error output; complete once it has ended.
    std::string errors() const { return ReadAll(errors_); }

  private:
    pid_t pid_ = -1;
    int client_ = -1;
    int errors_ = -1;
    int status_ = 0;
    std::optional<ports::LineReader> responses_;
};

// A client of the simulated port helper: a transfer through the helper's client, on the virtual
// clock.
struct HelperClient {
    explicit HelperClient(ports::HelperLaunch launch)
        : chosen(backends::ChooseDriver(
              {.backend = backends::PortBackend::kSimulatedHelper, .launch = std::move(launch)})) {}

    // The order of these members matters: they are built from top to bottom, driver refers into
    // chosen, stack takes driver, pump and panels, and transfer takes stack, image and window.
    // Destruction runs the other way, so nothing outlives what it refers to.
    events::VirtualClockPump pump;
    link::fakes::RecordingStatusPanels panels;
    backends::ChosenDriver chosen;
    link::PortDriver& driver = *chosen.driver;
    reader::TransferStack stack{driver, pump, panels};
    link::PortAccess& ports = stack.ports();
    image::ConfigImage image{};
    reader::NoControls window;
    reader::EepromTransfer transfer{stack, image, window};
};

const std::string kHandedBack =
    "talverk-portd: the client went away with the keyboard taken; handed it back\n";

TEST(PortDaemonTest, TakesNoPathAndNoOption) {
    const std::string installedUsage =
        "usage: talverk-portd [--version]\n"
        "Started by talverk-setup and talverk-cli; speaks to them on its standard input and "
        "output.\n";
    const std::string simulatedUsage =
        "usage: talverk-portd-sim\n"
        "Stands in for talverk-portd with a simulated reader, for tests and measurements; speaks "
        "on its standard input and output.\n";
    // Each row needs at least one argument, because front() names the row in a failure. The
    // installed program is run here just with arguments it must refuse before it serves.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"/dev/port"},
                                                 {"--simulated"},
                                                 {"--simulated", "/tmp/eeprom.bin"},
                                                 {"--device=/tmp/port"},
                                                 {"--simulated-eeprom", "/tmp/eeprom.bin"}}) {
        SCOPED_TRACE(args.front());
        Helper installed(args, kInstalledHelper);
        EXPECT_EQ(installed.end(), kExitUsage);
        EXPECT_EQ(installed.errors(), installedUsage);
        Helper simulated(args);
        EXPECT_EQ(simulated.end(), kExitUsage);
        EXPECT_EQ(simulated.errors(), simulatedUsage);
    }
}

TEST(PortDaemonTest, RefusesWhatIsNotTheControllerAndKeepsServing) {
    Helper helper;
    EXPECT_EQ(helper.request("begin"), "refused open comes first");
    EXPECT_EQ(helper.request("open"), "ok");
    EXPECT_EQ(helper.request("read 61"), "refused port 61 is not served; only 60 and 64");
    EXPECT_EQ(helper.request("write 64 FE"),
              "refused controller command FE is not served; only 20, 60, A7 and A8");
    EXPECT_EQ(helper.request("write 61 FF"), "refused port 61 is not served; only 60 and 64");
    EXPECT_EQ(helper.request("inb 60"), "refused malformed request");
    EXPECT_EQ(helper.request(std::string(5000, 'x')), "refused malformed request");
    // Ctrl-C and a closed terminal are for the client to weigh.
    ASSERT_EQ(::kill(helper.pid(), SIGINT), 0);
    // A signal brings no answer of its own; the read that follows is what shows the helper
    // outlived both.
    ASSERT_EQ(::kill(helper.pid(), SIGHUP), 0);
    EXPECT_EQ(helper.request("read 64"), "ok 00");
    EXPECT_EQ(helper.request("close"), "ok");

    // The client closed properly before it went, so there is nothing to hand back and the error
    // output stays empty.
    EXPECT_EQ(helper.end(), kExitOk);
    EXPECT_EQ(helper.errors(), "");
}

TEST(PortDaemonTest, ClientThatDiesMidFrameGetsTheReaderResetAndTheKeyboardHandedBack) {
    Helper helper;
    // The last four bytes begin a write frame: C2 opens it, 01 asks for a write, 80 announces 128
    // data bytes, and 00 is the first of them.
    for (const char* request :
         {"open", "begin", "write 64 A7", "write 60 C3", "write 64 60", "write 60 24",
          "write 60 C2", "write 60 01", "write 60 80", "write 60 00"}) {
        ASSERT_EQ(helper.request(request), "ok") << request;
    }

    EXPECT_EQ(helper.end(), kExitOk);

    // The write frame's 127 missing data bytes and a check byte that cannot match, then the
    // reader's reset.
    std::string ending;
    // 127 data bytes and one check byte make 128 zeros.
    for (int i = 0; i < 128; ++i) {
        ending += " 60:00";
    }
    // A frame's check byte is the exclusive or of the bytes after C2: for the reset, 10 ^ 02 ^ 5A
    // ^ A5 = ED. For the write frame with zero data it would be 01 ^ 80 = 81, so the padding's
    // final 00 spoils it.
    EXPECT_EQ(helper.errors(), kHandedBack +
                                   "talverk-portd: simulated wire: begin 64:A7 60:C3 64:60 60:24 "
                                   "60:C2 60:01 60:80 60:00" +
                                   ending +
                                   " 60:C2 60:10 60:02 60:5A 60:A5 60:ED"
                                   " 64:60 60:67 64:A8 60:FF 60:ED 60:02 end\n");
}

TEST(PortDaemonTest, TerminationFinishesTheTransfersTail) {
    Helper helper;
    // C3 alone puts the reader in setting mode without starting a frame, so the expected tail has
    // no padding and goes straight to the reset.
    for (const char* request : {"open", "begin", "write 60 C3"}) {
        ASSERT_EQ(helper.request(request), "ok") << request;
    }

    ASSERT_EQ(::kill(helper.pid(), SIGTERM), 0);

    EXPECT_EQ(helper.end(), kExitOk);
    EXPECT_EQ(helper.errors(), kHandedBack +
                                   "talverk-portd: simulated wire: begin 60:C3 60:C2 60:10 60:02 "
                                   "60:5A 60:A5 60:ED 64:60 60:67 64:A8 60:FF 60:ED 60:02 end\n");
}

// A Read through the built helper by a client in a process and a process group of its own, on the
// virtual clock. At `signalAt` the client sends SIGTERM to its process group, as `kill %1` or a
// closing terminal does, and holds it itself, as talverk-cli does. What the client and the helper
// wrote to their error output, and the client's last Status.
std::string ReadWhileTheGroupIsTerminated(std::chrono::milliseconds signalAt) {
    int output[2];
    EXPECT_EQ(::pipe2(output, O_CLOEXEC), 0);
    // The forked child can signal its whole group without hitting the test program, since it moves
    // to a group of its own first.
    const pid_t client = ::fork();
    if (client == 0) {
        ::setpgid(0, 0);
        ::dup2(output[1], STDERR_FILENO);
        ::signal(SIGTERM, SIG_IGN);
        HelperClient c({kHelper, true});
        // A pid of 0 addresses every process in the caller's group, so a helper still in that
        // group would be hit along with the client.
        c.pump.postAt(signalAt, [] { ::kill(0, SIGTERM); });
        c.ports.OpenPortDriver();
        c.transfer.ReadFromEeprom();
        c.driver.close();
        // Written with a plain write and followed by _exit, so the child neither flushes output
        // buffers copied by the fork nor runs the test program's exit handlers.
        const std::string last = "client: " + c.panels.status.back() + "\n";
        ::write(STDERR_FILENO, last.data(), last.size());
        ::_exit(0);
    }
    ::close(output[1]);
    // Read before waiting: a child that filled the pipe would block in its write while this
    // process waited for it. The stream ends when the last holder of the write end is gone.
    std::string text = ReadAll(output[0]);
    ::close(output[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(client, &status, 0), client);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return text;
}

// The comparison is exact, so a hand-back notice from the helper would fail it as surely as a
// transfer that did not succeed.
TEST(PortDaemonTest, SignalToTheClientsProcessGroupLeavesTheHelperServing) {
    // Past setting mode, in the middle of the transfer.
    EXPECT_EQ(ReadWhileTheGroupIsTerminated(std::chrono::milliseconds(1500)),
              "client: " + std::string(reader::kReadEepromOk) + "\n");
}

TEST(PortDaemonTest, TransferThroughTheHelperClient) {
    HelperClient c({kHelper, true});
    ASSERT_TRUE(c.ports.OpenPortDriver()) << c.driver.failureMessage();

    EXPECT_TRUE(c.transfer.ReadFromEeprom().succeeded);

    EXPECT_EQ(c.panels.status.back(), reader::kReadEepromOk);
    // The image started out value-initialized, so equality here means the settings came across
    // through the helper.
    EXPECT_EQ(c.image, image::FactoryImage()) << "the simulated reader holds the factory settings";
    EXPECT_THAT(c.panels.keyboard, ElementsAre("Disable", "Enable", "Enable"));
    c.driver.close();
    // With no children left waitpid returns -1; a helper still running would give 0, and one that
    // ended without being waited for would give its pid.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the helper was waited for";
}

TEST(PortDaemonTest, HelperKilledMidTransferIsReplacedForTheHandBack) {
    const testing_support::TemporaryFolder temporary;
    const fs::path dir = temporary.path();
    // The built helper, noting its process and its error output.
    const fs::path helper = dir / "talverk-portd";
    // exec keeps the process number, so the $$ noted by the shell is the helper's own. Both files
    // are appended to, which keeps the notes of the first start when a second one follows.
    std::ofstream(helper) << "#!/bin/sh\necho $$ >> '" << (dir / "pids").string() << "'\nexec '"
                          << kHelper << "' \"$@\" 2>> '" << (dir / "errors").string() << "'\n";
    fs::permissions(helper, fs::perms::owner_all);
    const auto pids = [&dir] {
        std::ifstream file(dir / "pids");
        std::vector<pid_t> started;
        for (pid_t pid = 0; file >> pid;) {
            started.push_back(pid);
        }
        return started;
    };
    {
        // The block destroys the client before the notes of both helpers are read.
        HelperClient c({helper, true});
        // In the middle of the read frame's exchange.
        c.pump.postAt(std::chrono::milliseconds(1300),
                      [&pids] { ::kill(pids().front(), SIGKILL); });
        ASSERT_TRUE(c.ports.OpenPortDriver()) << c.driver.failureMessage();

        c.transfer.ReadFromEeprom();

        EXPECT_EQ(c.driver.failureMessage(),
                  "the port helper ended during the transfer; a fresh one handed the keyboard "
                  "and mouse back.");
    }
    // One start for the transfer and one for its replacement.
    EXPECT_EQ(pids().size(), 2U);
    std::ifstream errors(dir / "errors");
    const std::string told{std::istreambuf_iterator<char>(errors), {}};
    // SIGKILL cannot be handled, so the killed helper leaves no closing words and the file begins
    // with the replacement's notice. What lies between this beginning and the ending below is not
    // compared.
    EXPECT_THAT(told, StartsWith("talverk-portd: handed the keyboard back for a helper that went "
                                 "away\ntalverk-portd: simulated wire: begin "));
    EXPECT_THAT(told, EndsWith(" 60:C2 60:10 60:02 60:5A 60:A5 60:ED 64:60 60:67 64:A8 60:FF "
                               "60:ED 60:02 end\n"))
        << "the reader reset, then the keyboard handed back";
}

}  // namespace
}  // namespace talverk::portd
