/*
 * Brings a reader to the settings of one file. ApplySettings prepares the output paths and loads
 * the file, then in one session reads the reader, compares, stores a backup if asked, writes and
 * verifies. An ApplyJson report gathers the outcome on the way and feeds both the JSON and the
 * text output. A step that fails returns its own exit code at once, before any report is printed.
 */
#include "cli/apply_command.hpp"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

#include "cli/cli_app.hpp"
#include "cli/file_commands.hpp"
#include "cli/json_output.hpp"
#include "cli/reader_session.hpp"
#include "describe/settings_description.hpp"

namespace talverk::cli {
namespace {

std::string SettingsText(const LoadedFile& settings) {
    std::ostringstream text;
    PrintSettingsText(settings, text);
    return text.str();
}

// Decides whether the reader is written: the first kImageSize raw bytes count, not the described
// differences.
bool SameBytes(const image::ConfigImage& a, const image::ConfigImage& b) {
    return std::equal(a.begin(), a.begin() + image::kImageSize, b.begin());
}

// The last line in words: what was done, and where the reader's former settings went.
std::string Outcome(const ApplyJson& report, bool readerChecksumOk) {
    // Tested before check, so a dry run on a reader that already holds the file says "unchanged".
    if (!report.changed) {
        return "unchanged";
    }
    if (report.check) {
        return "would change";
    }
    std::string line = "changed";
    // A failed checksum is told even without a backup; sound former settings are mentioned only
    // when a backup holds them.
    if (!readerChecksumOk) {
        line += "; the reader's previous settings failed their checksum";
        if (report.backup) {
            line += " and are in " + *report.backup + " as they came";
        }
    } else if (report.backup) {
        line += "; the reader's previous settings are in " + *report.backup;
    }
    return line;
}

std::string WhatBecameOfTheReader(const ApplyJson& report, const TransferOptions& options) {
    if (!report.changed) {
        return "the reader held the settings of " + Quoted(options.file) +
               " already and was not written";
    }
    if (report.check) {
        return std::string(kNotWritten) + " (--check)";
    }
    return std::string(kWrittenAndVerified);
}

void PrintReport(const ApplyJson& report, const LoadedFile& reader, const LoadedFile& file,
                 const TransferOptions& options, bool json, std::ostream& out) {
    if (json) {
        PrintApplyJson(report, out);
        return;
    }
    // The reader as the side that was, so that each line runs from the old value to the new.
    if (report.changed) {
        // The returned exit code is dropped, since differences are no failure here.
        PrintDifferences({std::string(kReaderSide), reader.checksumOk}, reader.image,
                         {options.file.string(), file.checksumOk}, file.image, false, out);
    }
    out << Outcome(report, reader.checksumOk) << '\n';
}

}  // namespace

int ApplySettings(const TransferOptions& options, const ApplyOptions& apply,
                  const TransferPlatform& platform, std::ostream& out, std::ostream& err,
                  Done& done) {
    const ReaderUse use = apply.check ? ReaderUse::kReads : ReaderUse::kWrites;
    // Comes before the session, so a refused output path stops the command while the reader is
    // untouched.
    if (const auto refused =
            WriteOutputs(options, apply.backup, use, OutputUse::kBackupWhenNeeded).prepare(err)) {
        return *refused;
    }
    const SoundFile sound = LoadSoundFile(options.file, kExitUsage, err);
    if (!sound.image) {
        return sound.exitCode;
    }
    const LoadedFile file{*sound.image, true};
    return WithReader(options, platform, err, [&](Session& session) {
        const reader::TransferOutcome read = session.transfer.ReadFromEeprom();
        // Comes before the read's own result, so a caught signal sets the exit code even when the
        // read failed too.
        if (const int signal = session.signals.caught()) {
            return SignalExit(signal, kNotWritten, err);
        }
        // With kKept a bad checksum alone is no failure: the bytes can still be compared and
        // backed up, and checksumHolds carries the fact into the report.
        if (const std::string failure = ReadFailure(read, BadChecksum::kKept); !failure.empty()) {
            err << "talverk-cli: " << failure << "; " << kNotWritten << '\n';
            return kExitFailed;
        }
        const LoadedFile reader{session.image, read.checksumHolds};
        ApplyJson report{.changed = !SameBytes(reader.image, file.image),
                         .check = apply.check,
                         .differences = describe::DiffSettings(reader.image, file.image),
                         .backup = std::nullopt,
                         .status = read.message,
                         .before = SettingsText(reader),
                         .after = SettingsText(file)};
        if (report.changed && !apply.check) {
            // The backup has to be stored before the write replaces these settings. report.backup
            // is set only after the save succeeded, so the outcome names no file that was not
            // stored.
            if (!apply.backup.path.empty()) {
                if (!SaveSettingsFile(apply.backup.path, reader.image, err)) {
                    err << "talverk-cli: backup: the backup could not be stored; " << kNotWritten
                        << '\n';
                    return kExitFailed;
                }
                report.backup = apply.backup.path.string();
            }
            const WriteCheck check = WriteAndVerify(session, file.image);
            if (const auto failed = UnverifiedExit(check, err)) {
                return *failed;
            }
            report.status = check.status;
        }
        // The returns above leave this unset; RunCli adds it to the error line when the output
        // itself is lost.
        done = WhatBecameOfTheReader(report, options);
        PrintReport(report, reader, file, options, apply.json, out);
        return kExitOk;
    });
}

}  // namespace talverk::cli
