/*
 * Checks that a command looks at its output paths before it takes the reader. Refused are an
 * output that is also an input or a second output, one that cannot be written, and a bare dash.
 * SetUp lays out three files, the tables pair arguments with the expected message, and
 * ExpectRefused runs a row and then compares the three files with their earlier contents. A second
 * fixture runs read against the targets that saving is tested with.
 */
#include "cli/output_paths.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_app.hpp"
#include "events/virtual_clock_pump.hpp"
#include "support/save_targets.hpp"
#include "transfer_commands_fixture.hpp"

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;

// A settings file, a simulated reader's EEPROM and a settings text, each with what it holds, so
// that a refused command can be seen to have touched none of them.
class OutputPathsTest : public TransferCommandsTest {
  protected:
    void SetUp() override {
        TransferCommandsTest::SetUp();
        // The settings and the EEPROM start out with different contents, so a write that went
        // ahead would show in the EEPROM's bytes.
        fs::copy_file(data_ / "edited.bin", settings_);
        fs::copy_file(data_ / "factory.bin", eeprom_);
        ASSERT_EQ(Cli({"export", settings_, text_}).exit, kExitOk);
        fs::create_directory(dir_ / "sub");
    }

    // Refused before the reader was taken: the message is all there is, and nothing changed.
    void ExpectRefused(const CliArgs& args, int exit, const std::string& message) {
        // The text was made by export in SetUp and has no counterpart in the test data, so its
        // bytes are taken before the run. The other two files are compared with the data files
        // they were copied from.
        const std::string text = ReadBytes(text_);
        const CliRun run = Cli(args);
        EXPECT_EQ(run.exit, exit);
        EXPECT_EQ(run.out, "");
        // The whole error output is compared, so a second message or a progress line would fail
        // the test too.
        EXPECT_EQ(run.err, "talverk-cli: " + message + "\n");
        EXPECT_EQ(ReadBytes(settings_), ReadBytes(data_ / "edited.bin"));
        EXPECT_EQ(ReadBytes(eeprom_), ReadBytes(data_ / "factory.bin"));
        EXPECT_EQ(ReadBytes(text_), text);
    }

    // Joins an option or argument name with the quoted path, as the messages do: --backup "x.bin".
    static std::string Named(const char* name, const fs::path& path) {
        return name + (" " + testing::PrintToString(path));
    }

    // The folder dir_ is inherited, so it is already set when these initialisers use it.
    const fs::path settings_ = dir_ / "same.bin";
    const fs::path eeprom_ = dir_ / "r.eep";
    const fs::path text_ = dir_ / "same.txt";
};

TEST_F(OutputPathsTest, AnOutputThatIsAnInputOrAnotherOutputIsAUsageError) {
    // The message names output first, as the path at fault, and then other, the path it coincides
    // with.
    struct Row {
        const char* name;
        CliArgs args;
        std::string output;
        std::string other;
    };
    // SetUp made "sub", so this spelling resolves to the settings file: the text differs, the file
    // is the same.
    const fs::path respelled = dir_ / "sub" / ".." / "same.bin";
    const fs::path newFile = dir_ / "new.bin";
    // The same detour for a file that does not exist yet, where there is no file on disk to
    // compare and the paths themselves must be matched.
    const fs::path newRespelled = dir_ / "sub" / ".." / "new.bin";
    // A backup onto the settings file, however the path reaches it.
    const auto backupOnto = [this](const char* name, const fs::path& backup) {
        // The simulated EEPROM is a separate, valid file here, so the backup is the only clash in
        // the row.
        return Row{name,
                   {"write", settings_, "--backup", backup, "--simulated-eeprom", eeprom_},
                   Named("--backup", backup),
                   Named("FILE", settings_)};
    };
    // Which argument is the output depends on the command: read and import write FILE, while
    // export writes TEXT. That is why the same two names change places between the rows for export
    // and import.
    std::vector<Row> rows = {
        backupOnto("backup onto the settings file", settings_),
        backupOnto("backup onto the settings file spelled another way", respelled),
        {"backup onto the simulated EEPROM",
         {"write", settings_, "--backup", eeprom_, "--simulated-eeprom", eeprom_},
         Named("--backup", eeprom_),
         Named("--simulated-eeprom", eeprom_)},
        {"log onto the settings file",
         {"program", settings_, "--log", settings_, "--count", "1", "--simulated-eeprom", eeprom_},
         Named("--log", settings_),
         Named("FILE", settings_)},
        {"read into the simulated EEPROM",
         {"read", eeprom_, "--simulated-eeprom", eeprom_},
         Named("FILE", eeprom_),
         Named("--simulated-eeprom", eeprom_)},
        {"two new files, one spelled another way",
         {"read", newFile, "--simulated-eeprom", newRespelled},
         Named("FILE", newFile),
         Named("--simulated-eeprom", newRespelled)},
        {"export onto the settings file",
         {"export", settings_, settings_},
         Named("TEXT", settings_),
         Named("FILE", settings_)},
        {"import onto the text",
         {"import", text_, text_},
         Named("FILE", text_),
         Named("TEXT", text_)},
    };
    // Links that this system or user may not be able to make.
    std::error_code error;
    // With an error_code the call does not throw, so a link that cannot be made only leaves out
    // its row and the others still run.
    fs::create_hard_link(settings_, dir_ / "hard.bin", error);
    if (!error) {
        rows.push_back(
            backupOnto("backup onto a hard link of the settings file", dir_ / "hard.bin"));
    }
    // A relative link target is resolved from the folder holding the link, so the bare name means
    // the settings file in dir_.
    fs::create_symlink("same.bin", dir_ / "link.bin", error);
    if (!error) {
        rows.push_back(backupOnto("backup through a link to the settings file", dir_ / "link.bin"));
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectRefused(row.args, kExitUsage, row.output + " is the same file as " + row.other);
        // Only the row with two new files names this path, and the comparison of paths must not
        // create the file.
        EXPECT_FALSE(fs::exists(newFile));
    }
}

// Found before a transfer of some six seconds, not after it.
TEST_F(OutputPathsTest, AnOutputThatCannotBeWrittenEndsTheCommandBeforeTheReader) {
    // The option and the path are kept apart because the message gives the path twice, the second
    // time without the option.
    struct Row {
        const char* name;
        CliArgs args;
        const char* option;
        fs::path path;
        const char* why;
    };
    const fs::path missing = dir_ / "nodir" / "x.bin";
    // The settings file stands where a folder would have to be, which gives another reason than a
    // folder that is missing.
    const fs::path underAFile = settings_ / "x.bin";
    std::vector<Row> rows = {
        {"read into a missing folder",
         {"read", missing, "--simulated-eeprom", eeprom_},
         "FILE",
         missing,
         "No such file or directory"},
        {"read into a path under a file",
         {"read", underAFile, "--simulated-eeprom", eeprom_},
         "FILE",
         underAFile,
         "Not a directory"},
        {"read onto a folder",
         {"read", dir_ / "sub", "--simulated-eeprom", eeprom_},
         "FILE",
         dir_ / "sub",
         "Is a directory"},
        {"backup into a missing folder",
         {"write", settings_, "--backup", missing, "--simulated-eeprom", eeprom_},
         "--backup",
         missing,
         "No such file or directory"},
        {"backup onto a folder, which is no earlier backup",
         {"write", settings_, "--backup", dir_ / "sub", "--simulated-eeprom", eeprom_},
         "--backup",
         dir_ / "sub",
         "Is a directory"},
        {"simulated EEPROM in a missing folder",
         {"write", settings_, "--simulated-eeprom", missing},
         "--simulated-eeprom",
         missing,
         "No such file or directory"},
        {"text into a missing folder",
         {"export", settings_, missing},
         "TEXT",
         missing,
         "No such file or directory"},
    };
#ifndef _WIN32
    // Root may create files in a read-only folder, so this row would not be refused.
    if (::geteuid() != 0) {
        const fs::path readOnly = dir_ / "read-only";
        fs::create_directory(readOnly);
        // The execute right stays so that names in the folder can still be looked up; what is
        // missing is only the right to create a file there.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        rows.push_back({"read into a folder this user cannot write to",
                        {"read", readOnly / "x.bin", "--simulated-eeprom", eeprom_},
                        "FILE",
                        readOnly / "x.bin",
                        "Permission denied"});
    }
#endif
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reading into the missing folder, for example, must give: cannot write FILE, the path,
        // "No such file or directory", then that nothing was written to that path. The exit code
        // is kExitFailed, where two paths to one file gave kExitUsage.
        ExpectRefused(row.args, kExitFailed,
                      "cannot write " + Named(row.option, row.path) + ": " + row.why +
                          "; nothing was written to " + testing::PrintToString(row.path));
    }
}

// "-" is the usual name of standard output, which only export's text goes to; where a command
// writes a file, it is refused, never taken for a file named so.
TEST_F(OutputPathsTest, ADashIsRefusedWhereAFileIsWrittenNeverAFileNamedSo) {
    const struct {
        const char* name;
        CliArgs args;
        const char* option;
    } rows[] = {
        {"default", {"default", "-"}, "FILE"},
        {"import", {"import", text_, "-"}, "FILE"},
        {"read", {"read", "-", "--simulated-reader"}, "FILE"},
        {"write --backup", {"write", settings_, "--backup", "-", "--simulated-reader"}, "--backup"},
        {"apply --backup", {"apply", settings_, "--backup", "-", "--simulated-reader"}, "--backup"},
        {"program --log",
         {"program", settings_, "--log", "-", "--count", "1", "--simulated-reader"},
         "--log"},
        {"program --backup-dir",
         {"program", settings_, "--backup-dir", "-", "--count", "1", "--simulated-reader"},
         "--backup-dir"},
        {"compare --simulated-eeprom",
         {"compare", settings_, "--simulated-eeprom", "-"},
         "--simulated-eeprom"},
    };
    platform_.terminal.inputIsTerminal = false;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // ExpectRefused puts the program's name in front and a newline behind, so the last line of
        // the hint has no newline here.
        ExpectRefused(
            row.args, kExitUsage,
            row.option + std::string(": \"-\" would be standard output, which cannot take this "
                                     "file; for a file named -, give ./-\nRun with --help for "
                                     "more information."));
        // A bare dash is relative to the current folder, not to dir_, so ExpectRefused would not
        // notice such a file.
        EXPECT_FALSE(fs::exists("-"));
        // Clears away what a failed row may have left, so that the next row does not fail because
        // of it. With nothing there, the call does nothing.
        fs::remove_all("-");
    }
}

// Every target that a save refuses is refused by read before the reader is taken, in the save's
// own words, and left as it is.
class CliReadTargets : public testing_support::SaveTargetTest {
  protected:
    CliRun Read() {
        // A platform made for this one call. It borrows pump_, a member of the fixture, which
        // therefore outlives the run; the pump's virtual clock spares the test the real time of a
        // transfer.
        TransferPlatform platform;
        platform.pump = &pump_;
        std::ostringstream out, err;
        const int exit =
            RunCli(CommandLine({"read", target(), "--simulated-reader"}), out, err, platform);
        return {exit, out.str(), err.str()};
    }

    events::VirtualClockPump pump_;
};

TEST_P(CliReadTargets, ARefusedTargetIsFoundBeforeTheReader) {
    const CliRun run = Read();

    if (refused()) {
        EXPECT_EQ(run.exit, kExitFailed);
        // Compared with the message of default for the same target, this one puts FILE before the
        // path and adds at the end that nothing was written. The reason between them is the same
        // refusal text.
        EXPECT_EQ(run.err, "talverk-cli: cannot write FILE " + testing::PrintToString(target()) +
                               ": " + GetParam().refusal + "; nothing was written to " +
                               testing::PrintToString(target()) + "\n");
    } else {
        // A target that is not refused goes through the whole simulated read, so the early check
        // must not turn away a path that can be saved to.
        EXPECT_EQ(run.exit, kExitOk) << run.err;
    }
    // Follows both outcomes, so the state of the folder is also checked where the command was
    // refused.
    checkFolder();
}

INSTANTIATE_TEST_SUITE_P(Targets, CliReadTargets, testing::ValuesIn(testing_support::kSaveTargets),
                         testing_support::SaveTargetName);

}  // namespace
}  // namespace talverk::cli
