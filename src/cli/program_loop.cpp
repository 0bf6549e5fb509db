/*
 * Programs readers one after another and sums them up at the end. For each, run() waits at the
 * prompt, lets program() back up, write and verify, adds the log row and prints the result. A
 * reader that fails is counted and the run goes on; it ends at the count, when the prompt gives no
 * next reader, on a held signal, or when a row cannot be logged. Phase times are taken through
 * took_, which points into the current reader's result.
 */
#include "cli/program_loop.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <span>
#include <system_error>

#include "cli/cli_app.hpp"
#include "cli/file_commands.hpp"
#include "cli/utc_text.hpp"
#include "sys/sha256.hpp"

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Steps that were not reached keep their defaults: after a failed backup the write and verify
// times are logged as 0.
struct ReaderResult {
    std::string time;
    std::string backupFile;
    // verified, failed or backup-failed.
    std::string result;
    // Why it did not verify.
    std::string failure;
    // The last Status message of the last transfer.
    std::string status;
    // Of the backup, the write and the read back.
    std::array<milliseconds, 3> took{};
    // 0 when none came; anything else ends the run after this reader's row and result line.
    int signal = 0;
};

// UTC now in `format` of strftime.
std::string UtcNow(const char* format) {
    return UtcText(std::chrono::system_clock::now(), format);
}

// Keeps references to the job and the parts, so both must outlive it. The counts are not reset, so
// one object serves one run.
class Loop {
  public:
    // Hashed once, since the same settings go to each reader and every row carries the same
    // digest.
    Loop(const ProgramJob& job, ProgramLoopParts& parts)
        : job_(job),
          parts_(parts),
          sha256_(sys::Sha256Hex(std::span(job.settings).first(image::kImageSize))) {}

    int run();

  private:
    ReaderResult program(int sequence);
    // Empty once the reader's settings are kept in `result.backupFile`, else why not.
    std::string backUp(int sequence, ReaderResult& result);
    // Starts the phase's progress line and clock; its time goes into `took`.
    void phase(int sequence, const char* name, milliseconds* took);
    void endPhase();
    bool log(int sequence, const ReaderResult& result);

    const ProgramJob& job_;
    ProgramLoopParts& parts_;
    std::string sha256_;
    // Null while no phase runs. endPhase() must clear it before program() returns, as it points
    // into that call's ReaderResult.
    milliseconds* took_ = nullptr;
    milliseconds phaseStart_{};
    int verified_ = 0;
    int failed_ = 0;
};

void Loop::phase(int sequence, const char* name, milliseconds* took) {
    // Closes the phase before, so phases need no end of their own between them. With write begun
    // at 1000 ms, verify at 4000 and the end at 6000, write took 3000 and verify 2000.
    endPhase();
    took_ = took;
    phaseStart_ = parts_.clock();
    parts_.progress.begin(sequence, name);
}

// May be called with no phase open: no time is stored then, and only the progress line is ended.
void Loop::endPhase() {
    if (took_ != nullptr) {
        *took_ = parts_.clock() - phaseStart_;
        took_ = nullptr;
    }
    parts_.progress.end();
}

std::string Loop::backUp(int sequence, ReaderResult& result) {
    std::array<char, 8> number{};
    // Padded so that names sort by sequence: reader 7 gives "0007-", then the UTC time and ".bin".
    // The time keeps apart the backups of several runs into one folder.
    std::snprintf(number.data(), number.size(), "%04d", sequence);
    const fs::path path =
        job_.backupDir / (number.data() + ("-" + UtcNow("%Y%m%dT%H%M%SZ")) + ".bin");
    std::error_code error;
    // Checked before the transfer, so an earlier backup is not replaced and no read is spent on
    // one that could not be kept.
    if (fs::exists(fs::symlink_status(path, error))) {
        return Quoted(path) + " exists already";
    }
    phase(sequence, "backup", &result.took[0]);
    const reader::TransferOutcome read = parts_.session.transfer.ReadFromEeprom();
    endPhase();
    result.status = read.message;
    // Looked at before the read's own outcome, so an interrupted read is reported as the signal. A
    // signal after a good read also stops here, before anything is written to the reader.
    result.signal = parts_.session.signals.caught();
    if (result.signal != 0) {
        return "stopped by signal " + std::to_string(result.signal);
    }
    if (std::string failure = ReadFailure(read); !failure.empty()) {
        return failure;
    }
    if (!SaveSettingsFile(path, parts_.session.image, parts_.err)) {
        return "the backup could not be stored";
    }
    // Set only after the save succeeded, so a log row does not name a backup that was not stored.
    result.backupFile = path.string();
    return {};
}

ReaderResult Loop::program(int sequence) {
    ReaderResult result;
    result.time = UtcNow("%Y-%m-%dT%H:%M:%SZ");
    if (!job_.backupDir.empty()) {
        // Returns before the write: a reader whose settings could not be kept is not overwritten.
        if (const std::string failure = backUp(sequence, result); !failure.empty()) {
            result.result = "backup-failed";
            result.failure = "backup: " + failure + "; " + std::string(kNotWritten);
            return result;
        }
    }
    phase(sequence, "write", &result.took[1]);
    // The callback marks the change from writing to reading back: it ends the write time and
    // starts the verify time. If it is not called, the verify time stays 0.
    const WriteCheck check = WriteAndVerify(parts_.session, job_.settings,
                                            [&] { phase(sequence, "verify", &result.took[2]); });
    endPhase();
    result.status = check.status;
    result.signal = check.signal;
    result.failure = check.failure;
    result.result = check.failure.empty() ? "verified" : "failed";
    return result;
}

bool Loop::log(int sequence, const ReaderResult& result) {
    if (parts_.log == nullptr) {
        return true;
    }
    // The order must match ProgramLogHeader(), as the cells carry no names. The failure text is
    // not logged; it appears only in the result line.
    const std::vector<std::string> row = {
        result.time,
        std::to_string(sequence),
        job_.settingsFile.string(),
        sha256_,
        result.backupFile,
        result.result,
        result.status,
        std::to_string(result.took[0].count()),
        std::to_string(result.took[1].count()),
        std::to_string(result.took[2].count()),
    };
    std::string error;
    if (!parts_.log->append(row, error)) {
        parts_.err << "talverk-cli: cannot add reader " << sequence << " to the log: " << error
                   << "; the run stops here\n";
        return false;
    }
    return true;
}

int Loop::run() {
    int signal = 0;
    bool logged = true;
    int sequence = 1;
    // With a count of 2 this handles sequences 1 and 2 and ends at 3; without a count, only the
    // other conditions or the prompt end it.
    for (; logged && signal == 0 && (!job_.count || sequence <= *job_.count); ++sequence) {
        if (!parts_.prompt.next(sequence)) {
            break;
        }
        if (parts_.nextReader) {
            parts_.nextReader(sequence);
        }
        const ReaderResult result = program(sequence);
        (result.result == "verified" ? verified_ : failed_) += 1;
        // The row first: a result line into a pipe whose reader has gone ends the program there.
        logged = log(sequence, result);
        parts_.out << "Reader " << sequence << ": " << result.result;
        if (!result.failure.empty()) {
            parts_.out << " (" << result.failure << ')';
        }
        parts_.out << std::endl;
        // Taken over only after the row and the result line, so an interrupted reader is still
        // recorded.
        signal = result.signal;
    }
    // Else it came at the prompt, or between the reader's transfers and its log row.
    const SignalCame came =
        signal != 0 ? SignalCame::kDuringTransfer : SignalCame::kWithoutTransfer;
    signal = signal != 0 ? signal : parts_.session.signals.caught();
    // A reader whose backup failed counts as programmed and failed, though nothing was written to
    // it.
    const int programmed = verified_ + failed_;
    parts_.out << "Programmed " << programmed << (programmed == 1 ? " reader" : " readers") << ": "
               << verified_ << " verified, " << failed_ << " failed" << std::endl;
    // Comes before the ordinary exit code, so a signal decides the result even when all readers so
    // far verified.
    if (signal != 0) {
        return SignalExit(signal, "the run ended", parts_.err, came);
    }
    // Success needs at least one reader, so ending at the first prompt gives kExitFailed; so do 3
    // verified and 1 failed.
    return logged && programmed > 0 && failed_ == 0 ? kExitOk : kExitFailed;
}

}  // namespace

// Built once and kept, so the returned reference stays valid. A change here needs the same change
// to the row in Loop::log().
const std::vector<std::string>& ProgramLogHeader() {
    static const std::vector<std::string> header = {
        "time",   "sequence", "settings_file", "settings_sha256", "backup_file",
        "result", "status",   "backup_ms",     "write_ms",        "verify_ms",
    };
    return header;
}

// A new Loop for each call, so the counts start at zero.
int RunProgramLoop(const ProgramJob& job, ProgramLoopParts& parts) {
    return Loop(job, parts).run();
}

}  // namespace talverk::cli
