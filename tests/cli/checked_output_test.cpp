/*
 * Gives commands a standard output that fails as a full disk does, and checks the exit code and
 * the last line of the error output. Most of it runs in this process over a stream buffer that
 * fails either at the write or only at the flush, so both moments of failure are covered. The last
 * test starts the real program with its output on /dev/full, which brings in the C library's own
 * buffering.
 */
#include "cli/checked_output.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#ifndef _WIN32
#include "support/read_all.hpp"
#endif
#include "transfer_commands_fixture.hpp"

namespace talverk::cli {
namespace {

using namespace std::chrono_literals;
using ::testing::EndsWith;

constexpr const char* kOutputFull =
    "talverk-cli: cannot write standard output: No space left on device\n";

// Standard output on a full disk: a write fails at once, or, as stdio buffers it, only the flush.
class FullOutput final : public std::streambuf {
  public:
    explicit FullOutput(bool buffered) : buffered_(buffered) {}

  protected:
    // With no put area set, single characters arrive here. Returning eof makes the stream go bad
    // at once; returning the character counts it as taken.
    int_type overflow(int_type c) override { return buffered_ ? c : Full(traits_type::eof()); }
    // A count smaller than the one asked for tells the stream that the write failed.
    std::streamsize xsputn(const char*, std::streamsize count) override {
        return buffered_ ? count : Full(0);
    }
    // Fails in both modes, so a buffered run that never flushed and checked its output would
    // wrongly look like a success.
    int sync() override { return Full(-1); }

  private:
    template <typename Result>
    static Result Full(Result failed) {
        // A stream records that it failed but not why, so the reason in the expected message can
        // only come from errno.
        errno = ENOSPC;
        return failed;
    }

    bool buffered_;
};

// Every command that prints results, on the simulated reader where it needs one.
class CheckedOutputTest : public TransferCommandsTest {
  protected:
    const fs::path factory_ = data_ / "factory.bin";
    const fs::path edited_ = data_ / "edited.bin";
    // The bound is written out because a member array cannot take its size from its initializer.
    // The rows use the two paths above, which therefore have to be declared first.
    const struct Row {
        const char* name;
        CliArgs args;
    } rows_[9] = {
        {"show", {"show", factory_}},
        {"show --json", {"show", "--json", factory_}},
        {"diff", {"diff", factory_, edited_}},
        {"diff --json", {"diff", "--json", factory_, factory_}},
        {"export", {"export", factory_}},
        {"compare --json", {"compare", "--json", factory_, "--simulated-reader"}},
        {"program", {"program", edited_, "--simulated-reader", "--count", "1"}},
        {"--help", {"--help"}},
        {"--version", {"--version"}},
    };
};

TEST_F(CheckedOutputTest, AnOutputThatFailsEndsInOneAndSaysWhy) {
    platform_.terminal.inputIsTerminal = false;
    for (const bool buffered : {false, true}) {
        for (const Row& row : rows_) {
            SCOPED_TRACE(std::string(row.name) + (buffered ? ", failing at the flush" : ""));
            // The failed state sticks to a stream, so each run gets a new one.
            FullOutput full(buffered);
            std::ostream out(&full);
            std::ostringstream err;

            EXPECT_EQ(RunCli(CommandLine(row.args), out, err, platform_), kExitFailed);
            EXPECT_THAT(err.str(), EndsWith(kOutputFull));
        }
    }
}

// The line that says the output failed comes last, so it also says what became of the reader and
// FILE, which the lost output would have told.
TEST_F(CheckedOutputTest, AnOutputThatFailsAfterTheWorkStillSaysWhatItDid) {
    const fs::path eeprom = dir_ / "reader.eep";
    const fs::path out = dir_ / "out.bin";
    const struct {
        const char* name;
        CliArgs args;
        // What the error line must say was done, after the reason and a semicolon.
        std::string did;
    } rows[] = {
        {"write", {"write", edited_}, "the reader was written and verified"},
        {"apply", {"apply", edited_}, "the reader was written and verified"},
        {"apply --json", {"apply", "--json", edited_}, "the reader was written and verified"},
        {"apply, the reader holding FILE",
         {"apply", factory_},
         "the reader held the settings of " + testing::PrintToString(factory_) +
             " already and was not written"},
        {"apply --check", {"apply", "--check", edited_}, "the reader was not written (--check)"},
        {"read",
         {"read", out},
         "the reader's settings were written to " + testing::PrintToString(out)},
    };
    for (const bool buffered : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (buffered ? ", failing at the flush" : ""));
            // With no EEPROM file the simulated reader starts on the factory settings. That makes
            // factory.bin the file it holds already and edited.bin a change, in both passes.
            fs::remove(eeprom);
            fs::remove(out);
            // The row is used again in the second pass, so the EEPROM option is added to a copy.
            CliArgs args = row.args;
            args.insert(args.end(), {"--simulated-eeprom", eeprom});
            FullOutput full(buffered);
            std::ostream standardOutput(&full);
            std::ostringstream err;

            EXPECT_EQ(RunCli(CommandLine(args), standardOutput, err, platform_), kExitFailed);
            EXPECT_THAT(err.str(), EndsWith("talverk-cli: cannot write standard output: No space "
                                            "left on device; " +
                                            row.did + "\n"));
        }
    }
}

// A run that a signal ended keeps saying so.
TEST_F(CheckedOutputTest, ASignalsExitCodeStays) {
    platform_.terminal.inputIsTerminal = false;
    // Queued before the run, since RunCli returns only when the command has ended.
    pump_.postAt(1000ms, [this] { signals_.send(SIGINT); });
    FullOutput full(false);
    std::ostream out(&full);
    std::ostringstream err;

    // The signal's 128 + 2 = 130 wins over the failed output's own exit code, while the output's
    // error line is still printed last.
    EXPECT_EQ(RunCli(CommandLine({"program", edited_, "--simulated-reader", "--count", "2"}), out,
                     err, platform_),
              128 + SIGINT);
    EXPECT_THAT(err.str(), EndsWith("the run ended\n" + std::string(kOutputFull)));
}

#ifndef _WIN32  // Only Linux has /dev/full.
// The real standard output, through the C library's buffer.
TEST(StandardOutput, AFullDiskEndsTheProgramInOne) {
    const fs::path data = TALVERK_TEST_DATA_DIR;
    const std::vector<std::vector<std::string>> commands = {
        {"show", data / "factory.bin"},
        {"show", "--json", data / "factory.bin"},
        {"diff", "--json", data / "factory.bin", data / "factory.bin"},
        {"export", data / "edited.bin"},
    };
    // Taken by value, because the program's path is put in front; argv then points into these
    // strings, so they must not change before the spawn.
    for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(args[0]);
        args.insert(args.begin(), TALVERK_CLI_PATH);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        int errors[2];
        // Close-on-exec keeps the pipe's own descriptors out of the child; the copy made on its
        // standard error does not inherit the flag and stays open.
        ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Writes to /dev/full fail with ENOSPC.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
        pid_t child = -1;
        EXPECT_EQ(::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(errors[1]);
        // The parent's write end is closed by now, so end-of-file comes when the child is done.
        // Reading before waitpid keeps a child with much to say from blocking on a full pipe.
        const std::string said = testing_support::ReadAll(errors[0]);
        ::close(errors[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        // A child ended by a signal has no exit status to compare.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kExitFailed);
        EXPECT_EQ(said, kOutputFull);
    }
}
#endif

}  // namespace
}  // namespace talverk::cli
