/*
 * Runs read, write, compare and apply from the command line to the last message, against a
 * simulated reader whose EEPROM can be a file that the test fills and inspects. Cli returns only
 * when the command has ended, so faults are set in platform_ and signals are posted on pump_
 * before the call. Both outlast a call: a fault stays until it is overwritten, and the clock runs
 * on from one command to the next. The last tests leave out the simulation flags and so meet the
 * controller lock and the port helper.
 */
#include "cli/transfer_commands.hpp"

#include "transfer_commands_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.hpp"
#include "cli/json_output.hpp"
#include "events/virtual_clock_pump.hpp"
#include "image/default_image.hpp"
#include "link/controller_lock.hpp"

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::EndsWith;
using ::testing::HasSubstr;

TEST_F(TransferCommandsTest, WriteThenReadRoundTripsThroughTheSimulatedEeprom) {
    const fs::path eeprom = dir_ / "eeprom.bin";
    const fs::path edited = data_ / "edited.bin";

    // The EEPROM file does not exist yet; the simulated reader creates it, which later tests use
    // as a sign of whether a reader was started at all.
    const CliRun write = Cli({"write", edited, "--simulated-eeprom", eeprom});
    EXPECT_EQ(write.exit, kExitOk) << write.err;
    EXPECT_EQ(write.out, "Verified\n");
    EXPECT_EQ(ReadBytes(eeprom), ReadBytes(edited));

    // A second command starts a new simulated reader, so the settings can reach it only through
    // the EEPROM file.
    const fs::path back = dir_ / "back.bin";
    const CliRun read = Cli({"read", back, "--simulated-eeprom", eeprom});
    EXPECT_EQ(read.exit, kExitOk);
    EXPECT_EQ(read.out, "Reader settings written to " + back.string() + "\n");
    EXPECT_EQ(ReadBytes(back), ReadBytes(edited));
    // The whole of standard error is compared, because the order matters: mouse and keyboard are
    // disabled before the reader is spoken to, and enabled again in reverse order after the last
    // reply.
    EXPECT_EQ(read.err,
              "Mouse Status: Disable\n"
              "Status: Enter setting mode successfully\n"
              "Keyboard Status: Disable\n"
              "Status: Reader response OK\n"
              "Status: Receiving....\n"
              "Status: Read EEPROM OK\n"
              "Keyboard Status: Enable\n"
              "Mouse Status: Enable\n");
}

TEST_F(TransferCommandsTest, FailedReadLeavesNoFileAndSaysWhatWentWrong) {
    image::ConfigImage badSum = image::FactoryImage();
    // Changes one bit without computing the sum again, so the image arrives intact but fails its
    // checksum.
    badSum[126] ^= 0x01;
    struct Row {
        const char* name;
        emulator::SimulatedFaults faults;
        // The simulated EEPROM; the factory settings when empty.
        std::string eeprom;
        const char* why;
    };
    // The first two rows break the read itself. In the others a reply arrives and is still
    // refused: 0x40 gives 64 of 128 bytes, the bad sum comes in a complete frame, and in the last
    // row sound settings are thrown away because the reset after them went unconfirmed.
    const Row rows[] = {
        {"no answer", {.silent = true}, "", "the read failed"},
        {"wrong check byte", {.corruptReplyCheck = true}, "", "the read failed"},
        // Half an all-zero EEPROM would pass every other check.
        {"short reply frame",
         {.replyLength = 0x40},
         std::string(128, '\0'),
         "the reader sent 64 bytes of settings, not 128"},
        {"checksum wrong",
         {},
         std::string(badSum.begin(), badSum.begin() + 128),
         "the reader's settings fail their checksum"},
        {"reset unconfirmed",
         {.lostReplies = {{.request = emulator::ReaderRequest::kResetReader}}},
         "",
         "the reader did not confirm its reset"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Assigned afresh for each row, so no fault carries over from the row before.
        platform_.simulatedFaults = row.faults;
        CliArgs args = {"read", dir_ / "out.bin", "--simulated-reader"};
        // Only rows with contents of their own name an EEPROM file. It is written anew each time
        // under the same name.
        if (!row.eeprom.empty()) {
            args.insert(args.end(), {"--simulated-eeprom", File("eeprom.bin", row.eeprom)});
        }

        const CliRun run = Cli(args);

        EXPECT_EQ(run.exit, kExitFailed);
        // Only the end is compared, since the status lines of the transfer come first on the same
        // stream.
        EXPECT_THAT(run.err,
                    EndsWith(std::string("talverk-cli: ") + row.why + "; nothing was written to " +
                             testing::PrintToString(dir_ / "out.bin") + "\n"));
        // The rows share this path, so a file left by one would make the later ones fail too.
        EXPECT_FALSE(fs::exists(dir_ / "out.bin"));
    }
}

// However a write ends short of "Verified", the last line says what the reader now holds.
TEST_F(TransferCommandsTest, FailedWriteSaysWhetherTheReaderWasWritten) {
    struct Row {
        const char* name;
        emulator::SimulatedFaults faults;
        // When a SIGTERM arrives, if one does.
        std::optional<std::chrono::milliseconds> signalAt;
        int exit;
        const char* lastLine;
        // Whether the EEPROM file holds the new settings afterwards. This is the truth the message
        // is measured against, and the program itself cannot always know it.
        bool readerWritten;
    };
    // The rows follow a write from start to end: refused before anything is sent, sent but
    // unanswered, rejected, written without a confirmed reset, and written but not read back. In
    // the unanswered row the EEPROM did change, yet the program saw no reply and may only say
    // "unknown". The signal rows differ in time alone: 1000 ms falls in the write and 8000 ms in
    // the read back, and both exit with 128 + 15 = 143.
    const Row rows[] = {
        {"controller refused",
         {.exclusiveRefused = true},
         {},
         kExitFailed,
         "the write did not complete; the reader was not written",
         false},
        {"write unacknowledged",
         {.lostReplies = {{.request = emulator::ReaderRequest::kWriteEeprom}}},
         {},
         kExitFailed,
         "the write did not complete; the settings were sent but the reader did not confirm "
         "them, so what it holds now is unknown",
         true},
        {"write refused",
         {.nakEveryFrame = true},
         {},
         kExitFailed,
         "the write did not complete; the reader refused the settings and kept those it held",
         false},
        {"reset unconfirmed",
         {.lostReplies = {{.request = emulator::ReaderRequest::kResetReader, .count = 1}}},
         {},
         kExitFailed,
         "the write did not complete; the reader was written but not verified",
         true},
        {"read back failed",
         {.lostReplies = {{.request = emulator::ReaderRequest::kReadEeprom}}},
         {},
         kExitFailed,
         "reading the settings back: the read failed; the reader was written but not verified",
         true},
        {"signal during the write",
         {},
         1000ms,
         128 + SIGTERM,
         "stopped by signal 15 once the keyboard was handed back; the reader was written but not "
         "verified",
         true},
        {"signal during the read back",
         {},
         8000ms,
         128 + SIGTERM,
         "stopped by signal 15 once the keyboard was handed back; the reader was written but not "
         "verified",
         true},
    };
    const fs::path edited = data_ / "edited.bin";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets an EEPROM file of its own. With a shared one, settings written by an
        // earlier row would make a refused write look as if it had gone through.
        const fs::path eeprom = dir_ / (std::string(row.name) + ".eep");
        platform_.simulatedFaults = row.faults;
        if (row.signalAt) {
            // Counted from now(), because the virtual clock does not go back between rows; an
            // absolute 1000 ms could already have passed.
            pump_.postAt(pump_.now() + *row.signalAt, [this] { signals_.send(SIGTERM); });
        }

        const CliRun run = Cli({"write", edited, "--simulated-eeprom", eeprom});

        EXPECT_EQ(run.exit, row.exit);
        // "Verified" is the only thing a write without a backup prints here, so an empty output
        // means that no success was claimed.
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, EndsWith(std::string("talverk-cli: ") + row.lastLine + "\n"));
        EXPECT_EQ(ReadBytes(eeprom) == ReadBytes(edited), row.readerWritten);
    }
}

TEST_F(TransferCommandsTest, BackupKeepsTheReadersPriorSettingsBeforeTheWrite) {
    const fs::path eeprom = dir_ / "eeprom.bin";
    // The reader starts with the edited settings and is given the factory ones. As the two differ,
    // the checks below can tell a backup taken before the write from one taken after it.
    fs::copy_file(data_ / "edited.bin", eeprom);
    const fs::path backup = dir_ / "backup.bin";

    const CliRun run =
        Cli({"write", data_ / "factory.bin", "--backup", backup, "--simulated-eeprom", eeprom});

    EXPECT_EQ(run.exit, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Verified; the reader's previous settings are in " + backup.string() + "\n");
    EXPECT_EQ(ReadBytes(backup), ReadBytes(data_ / "edited.bin"));
    EXPECT_EQ(ReadBytes(eeprom), ReadBytes(data_ / "factory.bin"));
}

// An earlier reader's backup is worth as much as this one's: it goes only when the user says so.
TEST_F(TransferCommandsTest, AnExistingBackupIsReplacedOnlyWithOverwriteBackup) {
    const fs::path eeprom = dir_ / "eeprom.bin";
    fs::copy_file(data_ / "edited.bin", eeprom);
    const fs::path backup = dir_ / "bk 1.bin";
    // Sets the scene: the backup now holds the edited settings and the reader the factory ones.
    ASSERT_EQ(
        Cli({"write", data_ / "factory.bin", "--backup", backup, "--simulated-eeprom", eeprom})
            .exit,
        kExitOk);

    // Had this run gone ahead, it would have swapped the two files' contents, so the checks below
    // would notice either a replaced backup or a written reader.
    const CliRun refused =
        Cli({"write", data_ / "edited.bin", "--backup", backup, "--simulated-eeprom", eeprom});
    EXPECT_EQ(refused.exit, kExitUsage);
    EXPECT_EQ(refused.out, "");
    // The complete error output is this one line. No status line precedes it, so the refusal comes
    // before any transfer.
    EXPECT_EQ(refused.err, "talverk-cli: --backup " + testing::PrintToString(backup) +
                               " exists already; give --overwrite-backup to replace it\n");
    EXPECT_EQ(ReadBytes(backup), ReadBytes(data_ / "edited.bin")) << "the first reader's";
    EXPECT_EQ(ReadBytes(eeprom), ReadBytes(data_ / "factory.bin")) << "the reader was not written";

    // The same write with the flag makes the swap: the backup takes the factory settings the
    // reader held, and the reader takes the edited ones.
    const CliRun replaced = Cli({"write", data_ / "edited.bin", "--backup", backup,
                                 "--overwrite-backup", "--simulated-eeprom", eeprom});
    EXPECT_EQ(replaced.exit, kExitOk) << replaced.err;
    EXPECT_EQ(replaced.out,
              "Verified; the reader's previous settings are in " + backup.string() + "\n");
    EXPECT_EQ(ReadBytes(backup), ReadBytes(data_ / "factory.bin"));
    EXPECT_EQ(ReadBytes(eeprom), ReadBytes(data_ / "edited.bin"));
}

// A read that breaks leaves both the reader and the backup's place as they were, unless forced.
TEST_F(TransferCommandsTest, FailedBackupWritesNothingUnlessForced) {
    const fs::path eeprom = dir_ / "eeprom.bin";
    fs::copy_file(data_ / "edited.bin", eeprom);
    const fs::path backup = dir_ / "backup.bin";
    // Only the backup's read loses its reply; the read back after the write gets its own.
    platform_.simulatedFaults = {
        .lostReplies = {{.request = emulator::ReaderRequest::kReadEeprom, .count = 1}}};
    const CliArgs args = {"write", data_ / "factory.bin", "--backup",
                          backup,  "--simulated-eeprom",  eeprom};

    // Without --force a failed backup stops the command before the write, so the EEPROM keeps the
    // edited settings.
    const CliRun refused = Cli(args);
    EXPECT_EQ(refused.exit, kExitFailed);
    EXPECT_EQ(refused.out, "");
    EXPECT_THAT(refused.err,
                EndsWith("talverk-cli: backup: the read failed; the reader was not written\n"));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(ReadBytes(eeprom), ReadBytes(data_ / "edited.bin"));

    // The fault still stands in platform_ and counts afresh for each run. The forced run therefore
    // loses its backup read as well, which uses up the single lost reply, and its read back can
    // succeed.
    CliArgs forcedArgs = args;
    forcedArgs.push_back("--force");
    const CliRun forced = Cli(forcedArgs);
    EXPECT_EQ(forced.exit, kExitOk) << forced.err;
    // The success message must not mention previous settings, as no backup exists to point to.
    EXPECT_EQ(forced.out, "Verified\n");
    EXPECT_THAT(forced.err, HasSubstr("talverk-cli: backup: the read failed; no backup was taken, "
                                      "writing anyway (--force)\n"));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(ReadBytes(eeprom), ReadBytes(data_ / "factory.bin"));
}

TEST_F(TransferCommandsTest, BackupFlagsWithoutBackupAreUsageErrors) {
    // The loop variable is a std::string, not a const char*, so that the flag can be joined with
    // the message below.
    for (const std::string flag : {"--force", "--overwrite-backup"}) {
        SCOPED_TRACE(flag);
        const CliRun run = Cli({"write", data_ / "factory.bin", flag, "--simulated-reader"});
        EXPECT_EQ(run.exit, kExitUsage);
        EXPECT_THAT(run.err, HasSubstr(flag + " requires --backup"));
    }
}

// The file is diff's A and the reader its B, so the lines are diff's own.
TEST_F(TransferCommandsTest, CompareSaysWhatDiffersFromTheReader) {
    // A difference and a failed read share kExitFailed. What tells them apart is the output, which
    // is empty after a failed read, and the last line on standard error.
    const struct {
        const char* name;
        const char* file;
        emulator::SimulatedFaults faults;
        int exit;
        std::string out;
        const char* lastErrLine;
    } rows[] = {
        {"same", "edited.bin", {}, kExitOk, "", "Mouse Status: Enable\n"},
        {"different",
         "factory.bin",
         {},
         kExitFailed,
         ReadBytes(data_.parent_path() / "golden" / "diff.factory_edited.out"),
         "Mouse Status: Enable\n"},
        {"read failed",
         "edited.bin",
         {.silent = true},
         kExitFailed,
         "",
         "talverk-cli: the read failed; nothing was compared\n"},
    };
    const fs::path eeprom = dir_ / "eeprom.bin";
    // Copied once for all rows, since compare only reads the reader.
    fs::copy_file(data_ / "edited.bin", eeprom);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform_.simulatedFaults = row.faults;

        const CliRun run = Cli({"compare", data_ / row.file, "--simulated-eeprom", eeprom});

        EXPECT_EQ(run.exit, row.exit);
        EXPECT_EQ(run.out, row.out);
        // Where the comparison took place, a status line comes last, which shows that no error
        // message follows the transfer.
        EXPECT_THAT(run.err, EndsWith(row.lastErrLine));
    }
}

// compare --json is diff --json with the reader as the second side.
TEST_F(TransferCommandsTest, CompareInJsonNamesTheReaderAsTheSecondSide) {
    const fs::path eeprom = dir_ / "eeprom.bin";
    fs::copy_file(data_ / "edited.bin", eeprom);
    const fs::path factory = data_ / "factory.bin";

    const CliRun compared = Cli({"compare", "--json", factory, "--simulated-eeprom", eeprom});
    // edited.bin holds the same bytes as the simulated EEPROM, so this output can differ from that
    // of compare only in the name of the second side.
    const CliRun diffed = Cli({"diff", "--json", factory, data_ / "edited.bin"});

    EXPECT_EQ(compared.exit, kExitFailed);
    std::string expected = diffed.out;
    // As JSON strings: a Windows path holds backslashes.
    const std::string edited = JsonString((data_ / "edited.bin").string());
    // The path has to occur in diff's output: if find returned npos, replace would throw
    // std::out_of_range and the test would fail there.
    expected.replace(expected.find(edited), edited.size(), JsonString(kReaderSide));
    EXPECT_EQ(compared.out, expected);
}

// apply takes such a file for a usage error: it is what the caller gave that is wrong, not the
// reader.
TEST_F(TransferCommandsTest, WriteAndApplyRefuseWhatVerifyRefuses) {
    image::ConfigImage badSum = image::FactoryImage();
    badSum[127] ^= 0x01;
    // The exit codes are those of verify and write: contents that can be read but are wrong give
    // kExitFailed, a path that cannot be read gives kExitUsage. 127 bytes is one short of an
    // image.
    const struct {
        const char* name;
        fs::path path;
        int exit;
    } rows[] = {
        {"bad checksum", File("sum.bin", std::string(badSum.begin(), badSum.begin() + 128)),
         kExitFailed},
        {"127 bytes", File("short.bin", std::string(127, '\0')), kExitFailed},
        {"missing", dir_ / "missing.bin", kExitUsage},
    };
    const fs::path eeprom = dir_ / "eeprom.bin";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Verify serves as the measure: write has to give the same exit code and the same message,
        // while apply shares the message only.
        const CliRun verify = Cli({"verify", row.path});
        const CliRun write = Cli({"write", row.path, "--simulated-eeprom", eeprom});
        const CliRun apply = Cli({"apply", row.path, "--simulated-eeprom", eeprom});
        EXPECT_EQ(write.exit, row.exit);
        EXPECT_EQ(write.exit, verify.exit);
        EXPECT_EQ(write.err, verify.err);
        EXPECT_EQ(apply.exit, kExitUsage);
        EXPECT_EQ(apply.err, verify.err);
        // A simulated write would have created this file, so its absence shows that the settings
        // were checked before the reader was touched.
        EXPECT_FALSE(fs::exists(eeprom)) << "the reader was never started";
    }
}

TEST_F(TransferCommandsTest, SignalIsHeldUntilTheKeyboardIsHandedBack) {
    // The signal arrives one virtual second into the read, while keyboard and mouse are still
    // disabled.
    pump_.postAt(1000ms, [this] { signals_.send(SIGTERM); });

    const CliRun run = Cli({"read", dir_ / "out.bin", "--simulated-reader"});

    EXPECT_EQ(run.exit, 128 + SIGTERM);
    // The read runs on to "Read EEPROM OK" and hands both devices back before the signal takes
    // effect. The settings have arrived by then but are dropped, so no file appears.
    EXPECT_THAT(run.err, EndsWith("Status: Read EEPROM OK\nKeyboard Status: Enable\n"
                                  "Mouse Status: Enable\n"
                                  "talverk-cli: stopped by signal 15 once the keyboard was handed "
                                  "back; nothing was written to " +
                                  testing::PrintToString(dir_ / "out.bin") + "\n"));
    EXPECT_FALSE(fs::exists(dir_ / "out.bin"));
}

TEST_F(TransferCommandsTest, RealReaderNeedsTheLockAndTheHelper) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no port helper: MissingPortDriverTest covers its hardware path";
#endif
    {
        // Lives only to the end of this block. Its release there lets the second run take the lock
        // and get as far as the helper.
        const link::ControllerLock other(platform_.controllerLock);
        // Without this check a lock that was never taken would show up only as a puzzling message
        // further down.
        ASSERT_TRUE(other.held());
        const CliRun run = Cli({"read", dir_ / "out.bin"});
        EXPECT_EQ(run.exit, kExitFailed);
        EXPECT_THAT(run.err, HasSubstr("another program is using the keyboard controller"));
    }
    const CliRun run = Cli({"read", dir_ / "out.bin"});
    EXPECT_EQ(run.exit, kExitFailed);
    // The fixture's helper path does not exist, so the start fails, and the system's reason
    // belongs in the message.
    EXPECT_EQ(run.err, "talverk-cli: cannot start the port helper " +
                           (dir_ / "no-port-helper").string() + ": No such file or directory.\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.bin"));
}

// Planted in a folder everyone writes to, it must neither hold the command up nor be followed.
TEST_F(TransferCommandsTest, ALockPathThatIsNoRegularFileEndsTheCommandAtOnce) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs, and its lock is a named mutex, never a file";
#else
    // The FIFO stands exactly where the command will look for its lock file. No one opens its
    // other end, so a command that waited on it would never finish.
    ASSERT_EQ(::mkfifo(platform_.controllerLock.c_str(), 0666), 0);

    const CliRun run = Cli({"read", dir_ / "out.bin"});

    EXPECT_EQ(run.exit, kExitFailed);
    // The message differs from the one for a lock held by another program, as trying again later
    // would not help here.
    EXPECT_EQ(run.err, "talverk-cli: cannot take the lock " +
                           testing::PrintToString(platform_.controllerLock) +
                           ": not a regular file\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.bin"));
#endif
}

TEST_F(TransferCommandsTest, RealReaderGoesThroughTheHelper) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no port helper";
#else
    // Replaces the fixture's missing helper with one that has a simulated backend. The commands
    // below carry no simulation flag and so take the same path as with a real reader.
    platform_.portHelper = {TALVERK_PORTD_SIM_PATH, true};

    const CliRun write = Cli({"write", data_ / "edited.bin"});
    EXPECT_EQ(write.exit, kExitOk) << write.err;
    EXPECT_EQ(write.out, "Verified\n");

    // Unlike a --simulated-eeprom file, nothing lasts between these two commands, so the read does
    // not return what was just written.
    const CliRun read = Cli({"read", dir_ / "out.bin"});
    EXPECT_EQ(read.exit, kExitOk) << read.err;
    EXPECT_EQ(ReadBytes(dir_ / "out.bin"), ReadBytes(data_ / "factory.bin"))
        << "each run has a helper of its own, whose simulated reader starts from the factory";
#endif
}

}  // namespace
}  // namespace talverk::cli
