/*
 * Runs the apply command against a simulated reader whose EEPROM is a file, and judges it by exit
 * code, output and the bytes left in the EEPROM and backup files. Each test starts with that file
 * holding edited.bin, so applying edited.bin is the case without changes and applying factory.bin
 * is the one that writes. Faults are set on the platform before a run and stay until they are
 * replaced.
 */
#include "cli/apply_command.hpp"

#include "transfer_commands_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli_app.hpp"
#include "image/default_image.hpp"

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::EndsWith;
using ::testing::HasSubstr;

class ApplyTest : public TransferCommandsTest {
  protected:
    void SetUp() override {
        TransferCommandsTest::SetUp();
        // Without an overwrite option copy_file throws if the target exists, so this also requires
        // that the EEPROM file is not there yet.
        fs::copy_file(edited_, eeprom_);
    }
    // apply FILE with `options`, on the reader that holds edited.bin.
    CliRun Apply(const fs::path& file, const CliArgs& options = {}) {
        CliArgs args = {"apply", file, "--simulated-eeprom", eeprom_};
        args.insert(args.end(), options.begin(), options.end());
        return Cli(args);
    }
    // What apply prints of the settings that change from edited.bin to `file`: diff's lines.
    std::string ChangesTo(const fs::path& file) { return Cli({"diff", edited_, file}).out; }

    const fs::path edited_ = data_ / "edited.bin";
    const fs::path factory_ = data_ / "factory.bin";
    const fs::path eeprom_ = dir_ / "eeprom.bin";
    const fs::path backup_ = dir_ / "prior settings.bin";
};

TEST_F(ApplyTest, WritesOnlyWhenTheReaderDiffers) {
    const struct {
        const char* name;
        fs::path file;
        CliArgs options;
        std::string out;
        // What the reader holds afterwards.
        fs::path eeprom;
        // Whether a backup is there after the run. Giving --backup is not enough: the unchanged
        // and the --check rows give it and leave none, since nothing was written.
        bool backedUp;
    } rows[] = {
        {"unchanged", edited_, {"--backup", backup_}, "unchanged\n", edited_, false},
        {"check",
         factory_,
         {"--check", "--backup", backup_},
         ChangesTo(factory_) + "would change\n",
         edited_,
         false},
        {"changed", factory_, {}, ChangesTo(factory_) + "changed\n", factory_, false},
        {"changed with a backup",
         factory_,
         {"--backup", backup_},
         ChangesTo(factory_) + "changed; the reader's previous settings are in " +
             backup_.string() + "\n",
         factory_,
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A row that writes leaves factory.bin in the reader, which would make the next row's
        // apply find nothing to change. The backup goes too, because apply refuses one that exists
        // already.
        fs::copy_file(edited_, eeprom_, fs::copy_options::overwrite_existing);
        fs::remove(backup_);

        const CliRun run = Apply(row.file, row.options);

        EXPECT_EQ(run.exit, kExitOk) << run.err;
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(ReadBytes(eeprom_), ReadBytes(row.eeprom));
        EXPECT_EQ(fs::exists(backup_), row.backedUp);
        if (row.backedUp) {
            // The backup holds the settings from before the write, not those of the applied file.
            EXPECT_EQ(ReadBytes(backup_), ReadBytes(edited_));
        }
    }
}

// A reader whose settings could not be read is never written, and no backup of it is kept.
TEST_F(ApplyTest, FailedReadWritesNothing) {
    const struct {
        const char* name;
        emulator::SimulatedFaults faults;
        // Delay from the pump's present time until the signal; empty for a row without one.
        std::optional<std::chrono::milliseconds> signalAt;
        // For the signal row this is 128 + 15 = 143, the shell's convention for a process ended by
        // SIGTERM.
        int exit;
        // The end of the error output without its program prefix. The reply length 0x40 of the
        // second row is the 64 bytes its message names.
        std::string lastLine;
    } rows[] = {
        {"no answer",
         {.silent = true},
         {},
         kExitFailed,
         "the read failed; the reader was not written"},
        {"short reply frame",
         {.replyLength = 0x40},
         {},
         kExitFailed,
         "the reader sent 64 bytes of settings, not 128; the reader was not written"},
        {"reset unconfirmed",
         {.lostReplies = {{.request = emulator::ReaderRequest::kResetReader}}},
         {},
         kExitFailed,
         "the reader did not confirm its reset; the reader was not written"},
        {"signal",
         {},
         1000ms,
         128 + SIGTERM,
         "stopped by signal 15 once the keyboard was handed back; the reader was not written"},
    };
    for (const auto& row : rows) {
        // The files are not restored between rows: each row has to leave the EEPROM at edited.bin
        // and no backup, and the next one starts from that.
        SCOPED_TRACE(row.name);
        platform_.simulatedFaults = row.faults;
        if (row.signalAt) {
            // Posted before the run because Apply returns only once the command has ended. The
            // time counts from now(), as earlier rows may have moved the clock on.
            pump_.postAt(pump_.now() + *row.signalAt, [this] { signals_.send(SIGTERM); });
        }

        const CliRun run = Apply(factory_, {"--backup", backup_});

        EXPECT_EQ(run.exit, row.exit);
        // Even the list of changes is held back, since without a good read there is nothing to
        // compare.
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, EndsWith("talverk-cli: " + row.lastLine + "\n"));
        EXPECT_EQ(ReadBytes(eeprom_), ReadBytes(edited_));
        EXPECT_FALSE(fs::exists(backup_));
    }
}

// Such a reader is what apply is there to mend; its backup is what it held, byte for byte.
TEST_F(ApplyTest, ReaderWhoseChecksumFailsIsWrittenAndItsBytesKept) {
    image::ConfigImage badSum = image::FactoryImage();
    // The checksum is not recomputed after this flip, so the image no longer agrees with its own
    // sum.
    badSum[126] ^= 0x01;
    const std::string bad(badSum.begin(), badSum.begin() + image::kImageSize);
    // This reader has an EEPROM file of its own, so the test calls Cli with full arguments; Apply
    // would add the fixture's file.
    const fs::path eeprom = File("bad sum.bin", bad);
    const CliArgs args = {"apply", factory_, "--backup", backup_, "--simulated-eeprom", eeprom};

    // The checksum no longer says whether the read ended well; the reset still does.
    platform_.simulatedFaults = {
        .lostReplies = {{.request = emulator::ReaderRequest::kResetReader, .count = 1}}};
    const CliRun unconfirmed = Cli(args);
    EXPECT_EQ(unconfirmed.exit, kExitFailed);
    EXPECT_THAT(unconfirmed.err, EndsWith("talverk-cli: the reader did not confirm its reset; the "
                                          "reader was not written\n"));
    EXPECT_FALSE(fs::exists(backup_));
    EXPECT_EQ(ReadBytes(eeprom), bad);

    // The same arguments can be used again only because the first run kept no backup; one left
    // behind would be refused as existing already.
    platform_.simulatedFaults = {};
    const CliRun run = Cli(args);

    EXPECT_EQ(run.exit, kExitOk) << run.err;
    EXPECT_THAT(run.out, testing::StartsWith("Data checksum error: (reader)\n"));
    EXPECT_THAT(run.out, EndsWith("changed; the reader's previous settings failed their checksum "
                                  "and are in " +
                                  backup_.string() + " as they came\n"));
    // The backup keeps the failing checksum as it was read, with no repair.
    EXPECT_EQ(ReadBytes(backup_), bad);
    EXPECT_EQ(ReadBytes(eeprom), ReadBytes(factory_));
}

TEST_F(ApplyTest, FailedWriteEndsWithWritesLastLine) {
    // The request gets through but its confirmation is lost, so the command cannot tell whether
    // the settings were stored. The test makes no claim about the EEPROM's contents either.
    platform_.simulatedFaults = {
        .lostReplies = {{.request = emulator::ReaderRequest::kWriteEeprom}}};

    const CliRun run = Apply(factory_, {"--backup", backup_});

    EXPECT_EQ(run.exit, kExitFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, EndsWith("talverk-cli: the write did not complete; the settings were sent "
                                  "but the reader did not confirm them, so what it holds now is "
                                  "unknown\n"));
    EXPECT_EQ(ReadBytes(backup_), ReadBytes(edited_)) << "kept before the write";
}

// A place where no backup can be kept (read-only media) matters only to a reader that needs
// writing, and then stops it before the write.
TEST_F(ApplyTest, BackupPlaceIsJudgedOnlyWhenTheReaderNeedsWriting) {
    // Makes the parent of the second backup path an ordinary file, so no file can be created below
    // it; the parent of the first does not exist at all.
    File("plain", "");
    for (const fs::path& backup : {dir_ / "missing" / "prior.bin", dir_ / "plain" / "prior.bin"}) {
        SCOPED_TRACE(backup);
        // The order matters: this run and the --check run leave edited.bin in the reader, so the
        // third run still finds a difference and gets as far as storing the backup.
        const CliRun unchanged = Apply(edited_, {"--backup", backup});
        EXPECT_EQ(unchanged.exit, kExitOk) << unchanged.err;
        EXPECT_EQ(unchanged.out, "unchanged\n");

        const CliRun check = Apply(factory_, {"--check", "--backup", backup});
        EXPECT_EQ(check.exit, kExitOk) << check.err;
        EXPECT_THAT(check.out, EndsWith("would change\n"));

        const CliRun refused = Apply(factory_, {"--backup", backup});
        EXPECT_EQ(refused.exit, kExitFailed);
        EXPECT_EQ(refused.out, "");
        EXPECT_THAT(refused.err, HasSubstr("talverk-cli: cannot write " +
                                           testing::PrintToString(backup) + ": "));
        EXPECT_THAT(refused.err, EndsWith("talverk-cli: backup: the backup could not be stored; "
                                          "the reader was not written\n"));
        EXPECT_EQ(ReadBytes(eeprom_), ReadBytes(edited_));
    }
    // The refused runs did not create the missing folder to make room for the backup.
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// Refused before the reader is reached, even when it would turn out to hold FILE already.
TEST_F(ApplyTest, AnExistingBackupIsReplacedOnlyWithOverwriteBackup) {
    const std::string earlier = ReadBytes(factory_);
    fs::copy_file(factory_, backup_);
    for (const fs::path& file : {edited_, factory_}) {
        SCOPED_TRACE(file.filename().string());
        const CliRun refused = Apply(file, {"--backup", backup_});
        EXPECT_EQ(refused.exit, kExitUsage);
        EXPECT_EQ(refused.err, "talverk-cli: --backup " + testing::PrintToString(backup_) +
                                   " exists already; give --overwrite-backup to replace it\n");
        EXPECT_EQ(ReadBytes(backup_), earlier);
        EXPECT_EQ(ReadBytes(eeprom_), ReadBytes(edited_));
    }

    // The flag does not stretch to FILE itself, whose settings would be lost if the backup
    // replaced them.
    EXPECT_THAT(Apply(factory_, {"--backup", factory_, "--overwrite-backup"}).err,
                HasSubstr("is the same file as FILE"));

    // The refusals above left edited.bin in the reader, so that is what now takes the place of the
    // factory bytes in the backup.
    const CliRun replaced = Apply(factory_, {"--backup", backup_, "--overwrite-backup"});
    EXPECT_EQ(replaced.exit, kExitOk) << replaced.err;
    EXPECT_EQ(ReadBytes(backup_), ReadBytes(edited_));
    EXPECT_EQ(ReadBytes(eeprom_), ReadBytes(factory_));
}

}  // namespace
}  // namespace talverk::cli
