/*
 * Moves settings between a file and a reader: reads them into the file, compares the two, or
 * writes the file into the reader after an optional backup. Each command has its paths judged
 * first, and loads FILE, where that is the source, before it reaches the reader. The transfers run
 * in a callback given to WithReader, and what the callback returns serves as the exit code. After
 * a transfer a caught signal is looked at before the outcome, so an interrupted command ends with
 * 128 + N rather than as a plain failure.
 */
#include "cli/transfer_commands.hpp"

#include <ostream>
#include <string>
#include <string_view>

#include "cli/cli_app.hpp"
#include "cli/file_commands.hpp"
#include "cli/output_paths.hpp"
#include "cli/reader_session.hpp"
#include "image/file_messages.hpp"
#include "reader/transfer_outcome.hpp"

namespace talverk::cli {

int ReadReader(const TransferOptions& options, const TransferPlatform& platform, std::ostream& out,
               std::ostream& err, Done& done) {
    if (const auto refused = ReaderPaths(options, ReaderUse::kReads)
                                 .output("FILE", options.file, OutputUse::kSaved)
                                 .prepare(err)) {
        return *refused;
    }
    return WithReader(options, platform, err, [&](Session& session) {
        const reader::TransferOutcome read = session.transfer.ReadFromEeprom();
        const std::string nothingWritten = "nothing was written to " + Quoted(options.file);
        if (const int signal = session.signals.caught()) {
            return SignalExit(signal, nothingWritten, err);
        }
        if (const std::string failure = ReadFailure(read); !failure.empty()) {
            err << "talverk-cli: " << failure << "; " << nothingWritten << '\n';
            return kExitFailed;
        }
        // Reached only when ReadFailure found nothing to object to, so a short read or one with a
        // failing checksum does not replace what the file held.
        if (!SaveSettingsFile(options.file, session.image, err)) {
            return kExitFailed;
        }
        done = "the reader's settings were written to " + Quoted(options.file);
        out << "Reader settings written to " << options.file.string() << '\n';
        return kExitOk;
    });
}

int CompareReader(const TransferOptions& options, bool json, const TransferPlatform& platform,
                  std::ostream& out, std::ostream& err) {
    if (const auto refused =
            ReaderPaths(options, ReaderUse::kReads).input("FILE", options.file).prepare(err)) {
        return *refused;
    }
    // Loaded before the reader is reached, so that an unusable file ends the command without a
    // transfer.
    const LoadResult loaded = LoadSettingsFile(options.file, kExitUsage, err);
    if (!loaded.file) {
        return loaded.exitCode;
    }
    return WithReader(options, platform, err, [&](Session& session) {
        const reader::TransferOutcome read = session.transfer.ReadFromEeprom();
        constexpr std::string_view kNothingCompared = "nothing was compared";
        if (const int signal = session.signals.caught()) {
            return SignalExit(signal, kNothingCompared, err);
        }
        if (const std::string failure = ReadFailure(read); !failure.empty()) {
            err << "talverk-cli: " << failure << "; " << kNothingCompared << '\n';
            return kExitFailed;
        }
        // The reader's side is given as true because ReadFailure, with its default kFailure, has
        // already turned away a failing checksum. The file's side carries the result found on
        // loading.
        return PrintDifferences({options.file.string(), loaded.file->checksumOk},
                                loaded.file->image, {std::string(kReaderSide), true}, session.image,
                                json, out);
    });
}

namespace {

// Stores the reader's settings in the backup file; why not when it could not.
std::string BackUp(Session& session, const std::filesystem::path& path, std::ostream& err) {
    const reader::TransferOutcome read = session.transfer.ReadFromEeprom();
    // A non-empty answer of whatever wording marks the backup as not taken. For a signal
    // WriteReader asks the session again and prints its own message, so this text is not shown.
    if (session.signals.caught() != 0) {
        return "stopped by a signal";
    }
    if (std::string failure = ReadFailure(read); !failure.empty()) {
        return failure;
    }
    if (!SaveSettingsFile(path, session.image, err)) {
        return "the backup could not be stored";
    }
    return {};
}

}  // namespace

int WriteReader(const TransferOptions& options, const WriteBackup& backup,
                const TransferPlatform& platform, std::ostream& out, std::ostream& err,
                Done& done) {
    if (const auto refused = WriteOutputs(options, backup).prepare(err)) {
        return *refused;
    }
    // The image is in memory before the backup is stored, so what goes into the reader is what was
    // loaded and checked here.
    const SoundFile file = LoadSoundFile(options.file, kExitFailed, err);
    if (!file.image) {
        return file.exitCode;
    }
    return WithReader(options, platform, err, [&](Session& session) {
        bool backedUp = false;
        if (!backup.path.empty()) {
            const std::string failure = BackUp(session, backup.path, err);
            backedUp = failure.empty();
            // Asked before `force` is considered: a signal ends the command even under --force.
            if (const int signal = session.signals.caught()) {
                return SignalExit(signal, "no backup was taken; " + std::string(kNotWritten), err);
            }
            // Returning here leaves writeTried false, so a simulated EEPROM is not stored back
            // either. With `force` the command goes on, but backedUp stays false and the last line
            // then names no backup.
            if (!failure.empty() && !backup.force) {
                err << "talverk-cli: backup: " << failure << "; " << kNotWritten << '\n';
                return kExitFailed;
            }
            if (!failure.empty()) {
                err << "talverk-cli: backup: " << failure
                    << "; no backup was taken, writing anyway (--force)\n";
            }
        }
        // The backup read left the reader's old settings in session.image; WriteAndVerify replaces
        // them with the file's before it writes. An empty result means that the read back matched,
        // and only then is `done` set.
        if (const auto failed = UnverifiedExit(WriteAndVerify(session, *file.image), err)) {
            return *failed;
        }
        done = kWrittenAndVerified;
        out << "Verified";
        if (backedUp) {
            out << "; the reader's previous settings are in " << backup.path.string();
        }
        out << '\n';
        return kExitOk;
    });
}

}  // namespace talverk::cli
