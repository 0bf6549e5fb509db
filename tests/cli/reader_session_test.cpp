#include "cli/reader_session.hpp"

#include "transfer_commands_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_app.hpp"
#ifndef _WIN32
#include "support/files_as_nobody.hpp"
#endif

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// What tells one version of a file from the one that replaced it.
struct FileState {
    std::string bytes;
    fs::file_time_type written;
#ifndef _WIN32
    ino_t node = 0;
#endif

    bool operator==(const FileState&) const = default;
};

FileState StateOf(const fs::path& path) {
    FileState state{ReadBytes(path), fs::last_write_time(path)};
#ifndef _WIN32
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    state.node = status.st_ino;
#endif
    return state;
}

// A command that only reads the reader leaves its simulated EEPROM as it found it: not made when
// missing, not replaced when there; one that writes the reader stores it back.
TEST_F(TransferCommandsTest, OnlyACommandThatWritesTheReaderStoresTheSimulatedEeprom) {
    const fs::path edited = data_ / "edited.bin";
    const struct {
        const char* name;
        CliArgs args;
        int exit;
        bool stored;
    } rows[] = {
        {"read", {"read", dir_ / "out.bin"}, kExitOk, false},
        {"compare", {"compare", edited}, kExitFailed, false},
        {"apply --check", {"apply", edited, "--check"}, kExitOk, false},
        {"apply", {"apply", edited}, kExitOk, true},
        {"write", {"write", edited}, kExitOk, true},
        {"program", {"program", edited, "--count", "1"}, kExitOk, true},
    };
    platform_.terminal.inputIsTerminal = false;
    for (const auto& row : rows) {
        for (const bool present : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (present ? ", EEPROM there" : ", EEPROM missing"));
            const fs::path eeprom = dir_ / "reader.eep";
            fs::remove(eeprom);
            fs::remove(dir_ / "out.bin");
            if (present) {
                fs::copy_file(data_ / "factory.bin", eeprom);
                // A replaced file would carry a later time.
                fs::last_write_time(eeprom, fs::last_write_time(eeprom) - 1h);
            }
            const FileState before = present ? StateOf(eeprom) : FileState{};
            CliArgs args = row.args;
            args.insert(args.end(), {"--simulated-eeprom", eeprom});

            const CliRun run = Cli(args);

            EXPECT_EQ(run.exit, row.exit) << run.err;
            if (row.stored) {
                EXPECT_EQ(ReadBytes(eeprom), ReadBytes(edited));
            } else if (present) {
                EXPECT_EQ(StateOf(eeprom), before) << "the EEPROM was written";
            } else {
                EXPECT_FALSE(fs::exists(eeprom)) << "the EEPROM was made";
            }
        }
    }
}

#ifndef _WIN32
// A folder this user cannot write to, as a locked stick or a read-only mount is to everyone: what
// only reads works there.
TEST_F(TransferCommandsTest, ACommandThatOnlyReadsTakesItsSimulatedEepromFromAReadOnlyPlace) {
    const fs::path folder = dir_ / "locked";
    fs::create_directory(folder);
    const fs::path eeprom = folder / "reader.eep";
    const fs::path edited = data_ / "edited.bin";
    fs::copy_file(edited, eeprom);
    using fs::perms;
    fs::permissions(dir_, perms::all);
    fs::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read |
                                perms::group_exec | perms::others_read | perms::others_exec);
    for (const CliArgs& args : std::vector<CliArgs>{
             {"read", dir_ / "out.bin"}, {"compare", edited}, {"apply", edited, "--check"}}) {
        SCOPED_TRACE(args.front().text);
        CliArgs withEeprom = args;
        withEeprom.insert(withEeprom.end(), {"--simulated-eeprom", eeprom});
        const testing_support::FilesAsNobody nobody;

        const CliRun run = Cli(withEeprom);

        EXPECT_EQ(run.exit, kExitOk) << run.err;
    }
    EXPECT_EQ(ReadBytes(eeprom), ReadBytes(edited));
}

// The port helper, talverk-portd-sim, is killed in the middle of a transfer: a fresh one hands the
// keyboard back, and what became of the reader and FILE is still the last thing said.
class HelperKilledTest : public TransferCommandsTest {
  protected:
    void SetUp() override {
        TransferCommandsTest::SetUp();
        const fs::path helper = dir_ / "talverk-portd";
        std::ofstream(helper) << "#!/bin/sh\necho $$ >> '" << pids_.string() << "'\nexec '"
                              << TALVERK_PORTD_SIM_PATH << "' \"$@\" 2>/dev/null\n";
        fs::permissions(helper, fs::perms::owner_all);
        platform_.portHelper = {helper, true};
        platform_.terminal.inputIsTerminal = false;
    }

    std::vector<pid_t> Started() const {
        std::ifstream file(pids_);
        std::vector<pid_t> started;
        for (pid_t pid = 0; file >> pid;) {
            started.push_back(pid);
        }
        return started;
    }

    // Standard output and error as a terminal shows them, in the order they were written.
    CliRun Shown(const CliArgs& args) {
        std::ostringstream shown;
        const int exit = RunCli(CommandLine(args), shown, shown, platform_);
        return {exit, shown.str(), {}};
    }

    const fs::path pids_ = dir_ / "pids";
};

TEST_F(HelperKilledTest, TheHelpersNoteComesBeforeTheOutcome) {
    const std::string note =
        "talverk-cli: the port helper ended during the transfer; a fresh one handed the keyboard "
        "and mouse back.\n";
    const fs::path out = dir_ / "out.bin";
    const fs::path edited = data_ / "edited.bin";
    const std::string notSent =
        "the write did not complete; the settings were sent but the "
        "reader did not confirm them, so what it holds now is unknown";
    const std::string programmed =
        "Reader 1: failed (" + notSent + ")\nProgrammed 1 reader: 0 verified, 1 failed\n";
    const struct {
        const char* name;
        CliArgs args;
        // Into the transfer, on the virtual clock: the read frame's exchange, or the write frame.
        std::chrono::milliseconds killAt;
        std::string end;
        // Standard error a terminal, where program keeps its progress line in place.
        bool terminal = false;
    } rows[] = {
        {"read",
         {"read", out},
         1300ms,
         "talverk-cli: the read failed; nothing was written to " + testing::PrintToString(out) +
             "\n"},
        {"compare",
         {"compare", edited},
         1300ms,
         "talverk-cli: the read failed; nothing was compared\n"},
        {"write", {"write", edited}, 1300ms, "talverk-cli: " + notSent + "\n"},
        // In apply's write, after its read.
        {"apply", {"apply", edited}, 7700ms, "talverk-cli: " + notSent + "\n"},
        {"program", {"program", edited, "--count", "1"}, 1300ms, programmed},
        {"program on a terminal", {"program", edited, "--count", "1"}, 1300ms, programmed, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(pids_);
        platform_.terminal.errIsTerminal = row.terminal;
        pump_.postAt(pump_.now() + row.killAt, [this] {
            ASSERT_FALSE(Started().empty());
            ::kill(Started().front(), SIGKILL);
        });

        const CliRun run = Shown(row.args);

        EXPECT_EQ(run.exit, kExitFailed);
        EXPECT_EQ(Started().size(), 2U) << "a fresh helper handed back";
        if (row.terminal) {
            // The progress line, cleared first, goes on after it.
            EXPECT_THAT(run.out, HasSubstr(" \r" + note));
            EXPECT_THAT(run.out, EndsWith(row.end));
        } else {
            EXPECT_THAT(run.out, EndsWith(note + row.end));
        }
        EXPECT_FALSE(fs::exists(out));
    }
}
#endif

}  // namespace
}  // namespace talverk::cli
