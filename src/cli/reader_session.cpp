/*
 * Reaches a reader, simulated or behind the keyboard controller, and runs a command's work with it
 * inside a Session. WithReader picks the way; either way opens a driver, builds the Session on it,
 * calls the work and hands back an exit code. ReadFailure and WriteEffect put a transfer's outcome
 * into words, and WriteAndVerify uses both to fill a WriteCheck, which UnverifiedExit turns into
 * an exit code. The transfers share session.image: a write sends what it holds and a read fills
 * it, so it has to be set before a write and used before the next transfer.
 */
#include "cli/reader_session.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

#include "backends/port_backend.hpp"
#include "cli/cli_app.hpp"
#include "cli/file_commands.hpp"
#include "events/blocking_pump.hpp"
#include "image/default_image.hpp"
#include "image/settings_file.hpp"
#include "sys/hex_text.hpp"

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;
using Eeprom = emulator::SimulatedReader::Eeprom;

// The factory settings when `path` is empty or names no file yet.
std::optional<Eeprom> LoadSimulatedEeprom(const fs::path& path, std::ostream& err) {
    Eeprom eeprom{};
    std::error_code error;
    // exists() answers false both for a missing file and for a path it could not look up, but sets
    // `error` only for the second. Such a path goes on to the read below, so that its failure is
    // reported instead of factory settings quietly taking its place.
    if (path.empty() || (!fs::exists(path, error) && !error)) {
        return emulator::EepromOf(image::FactoryImage());
    }
    const image::SettingsFileRead read = image::ReadSettingsFile(path);
    if (read.outcome != image::ReadOutcome::kOk) {
        err << "talverk-cli: cannot use " << path << " as the simulated EEPROM: ";
        if (read.outcome == image::ReadOutcome::kCannotOpen) {
            err << read.error << '\n';
        } else {
            err << "it " << WrongSize(read.length) << '\n';
        }
        return std::nullopt;
    }
    std::ranges::copy(read.bytes, eeprom.begin());
    return eeprom;
}

// The EEPROM makes a round trip: loaded from the file, given to the simulated driver, perhaps
// changed by `work`, and saved to the same file once a write was tried.
int WithSimulatedReader(const TransferOptions& options, const TransferPlatform& platform,
                        events::EventPump& pump, std::ostream& err, const SessionWork& work) {
    const std::optional<Eeprom> eeprom = LoadSimulatedEeprom(options.simulatedEeprom, err);
    if (!eeprom) {
        return kExitUsage;
    }
    const backends::ChosenDriver simulated =
        backends::ChooseDriver({.backend = backends::PortBackend::kSimulatedInProcess,
                                .eeprom = *eeprom,
                                .faults = platform.simulatedFaults});
    // Only a fault knob makes this fail, and the transfer then reports it as the window would.
    simulated.driver->open();
    int result = kExitOk;
    bool writeTried = false;
    {
        // The session ends with this block, so writeTried is copied out of it. `simulated` lives
        // on, and its EEPROM can still be read below.
        Session session(*simulated.driver, pump, err);
        session.simulatedReader = simulated.simulatedReader;
        result = work(session);
        writeTried = session.writeTried;
    }
    // A command that only reads writes nothing, and works on read-only media.
    if (options.simulatedEeprom.empty() || !writeTried) {
        return result;
    }
    image::ConfigImage stored{};
    std::ranges::copy(simulated.simulatedReader->eeprom(), stored.begin());
    if (!SaveSettingsFile(options.simulatedEeprom, stored, err)) {
        // A failed save turns success into kExitFailed, but a code that already tells of a failure
        // stands: 130 after signal 2 stays 130.
        result = result == kExitOk ? kExitFailed : result;
    }
    return result;
}

int WithHardwareReader(const TransferPlatform& platform, events::EventPump& pump, std::ostream& err,
                       const SessionWork& work) {
    // Declared first and so destroyed last: the session goes before the driver, and the driver
    // before the lock.
    const link::ControllerLock lock(platform.controllerLock);
    switch (lock.state()) {
        case link::ControllerLock::State::kHeld:
            break;
        case link::ControllerLock::State::kHeldElsewhere:
            err << "talverk-cli: another program is using the keyboard controller (it holds "
                << platform.controllerLock << "); try again once it has finished.\n";
            return kExitFailed;
        case link::ControllerLock::State::kFailed:
            err << "talverk-cli: cannot take the lock " << platform.controllerLock << ": "
                << lock.reason() << '\n';
            return kExitFailed;
    }
    // Why the controller could not be taken, or what became of the keyboard after a helper that
    // ended, as the transfer comes to it: before the command's own last line.
    Session* running = nullptr;
    // A copy, since `platform` is const and the callback set next refers to locals of this call.
    ports::HelperLaunch launch = platform.portHelper;
    // `running` is captured by reference: news that comes while the driver opens finds it null and
    // is printed as it is, later news finds the session and clears its progress line first.
    launch.told = [&running, &err](const std::string& news) {
        if (running != nullptr && running->clearLine) {
            running->clearLine();
        }
        err << "talverk-cli: " << news << '\n';
    };
    const std::unique_ptr<link::PortDriver> driver =
        backends::ChooseDriver({.backend = backends::PortBackend::kController, .launch = launch})
            .driver;
    if (!driver->open()) {
        err << "talverk-cli: " << driver->failureMessage() << '\n';
        return kExitFailed;
    }
    Session session(*driver, pump, err);
    running = &session;
    const int result = work(session);
    // The driver outlives the session, so news after this point must not reach for the session's
    // clearLine.
    running = nullptr;
    return result;
}

}  // namespace

int WithReader(const TransferOptions& options, const TransferPlatform& platform, std::ostream& err,
               const SessionWork& work) {
    std::optional<events::BlockingPump> realTime;
    // The real pump is built only when the platform brings none. The optional keeps it in this
    // frame, so it outlives the session that refers to it.
    events::EventPump& pump = platform.pump ? *platform.pump : realTime.emplace();
    if (options.simulatedReader || !options.simulatedEeprom.empty()) {
        return WithSimulatedReader(options, platform, pump, err, work);
    }
    return WithHardwareReader(platform, pump, err, work);
}

OutputPaths ReaderPaths(const TransferOptions& options, ReaderUse use) {
    OutputPaths paths;
    if (use == ReaderUse::kWrites) {
        paths.output("--simulated-eeprom", options.simulatedEeprom, OutputUse::kSaved);
    } else {
        paths.input("--simulated-eeprom", options.simulatedEeprom);
    }
    return paths;
}

// All paths are gathered in one OutputPaths, so that the caller's single prepare() judges them
// together before the reader is reached.
OutputPaths WriteOutputs(const TransferOptions& options, const WriteBackup& backup, ReaderUse use,
                         OutputUse backupUse) {
    OutputPaths paths = ReaderPaths(options, use);
    paths.input("FILE", options.file)
        .output("--backup", backup.path, backupUse)
        .overwriteBackups(backup.overwrite);
    return paths;
}

// Streaming a path puts it in double quotes and escapes quotes and backslashes inside it, which
// string() would not do.
std::string Quoted(const fs::path& path) {
    std::ostringstream text;
    text << path;
    return text.str();
}

// The code follows the shells' convention: signal 2 gives 130, signal 15 gives 143.
int SignalExit(int signal, std::string_view outcome, std::ostream& err, SignalCame came) {
    err << "talverk-cli: stopped by signal " << signal
        << (came == SignalCame::kDuringTransfer ? " once the keyboard was handed back" : "") << "; "
        << outcome << '\n';
    return 128 + signal;
}

// The first check that fails names the cause, so the order matters: a length means something only
// for a whole reply, and a checksum only for the full length. Under a failing checksum, kFailure
// stops at the third check, while kKept goes on and looks at the reset alone.
std::string ReadFailure(const reader::TransferOutcome& read, BadChecksum badChecksum) {
    if (!read.reply.whole) {
        return "the read failed";
    }
    if (const std::size_t length = read.bytesRead(); length != image::kImageSize) {
        return "the reader sent " + std::to_string(length) + " bytes of settings, not " +
               std::to_string(image::kImageSize);
    }
    if (!read.checksumHolds && badChecksum == BadChecksum::kFailure) {
        return "the reader's settings fail their checksum";
    }
    // A failing checksum alone fails the read, so the reset is judged on its own then.
    if (read.checksumHolds ? !read.succeeded : !read.readerReset) {
        return "the reader did not confirm its reset";
    }
    return {};
}

std::string_view WriteEffect(reader::ReaderWrite written) {
    switch (written) {
        case reader::ReaderWrite::kAcknowledged:
            return kWrittenNotVerified;
        case reader::ReaderWrite::kRefused:
            return kRefusedKept;
        case reader::ReaderWrite::kUnconfirmed:
            return "the settings were sent but the reader did not confirm them, so what it holds "
                   "now is unknown";
        case reader::ReaderWrite::kNotSent:
            break;
    }
    return kNotWritten;
}

WriteCheck WriteAndVerify(Session& session, const image::ConfigImage& settings,
                          const std::function<void()>& readingBack) {
    session.image = settings;
    // Set before the transfer, because a write that fails may still have changed the simulated
    // EEPROM, and WithSimulatedReader stores it back only when this is set.
    session.writeTried = true;
    const reader::TransferOutcome write = session.transfer.WriteToEeprom();
    WriteCheck check{.failure = {}, .status = write.message, .signal = session.signals.caught()};
    if (check.signal != 0) {
        // Without the read back only the reader's answer is known, so even an acknowledged write
        // counts as not verified.
        check.failure = WriteEffect(write.written);
        return check;
    }
    if (!write.succeeded) {
        check.failure = "the write did not complete; " + std::string(WriteEffect(write.written));
        return check;
    }
    if (readingBack) {
        readingBack();
    }
    // Emptied so that the comparison sees only what the read brings; left in place, the written
    // settings would be compared with themselves.
    session.image = {};
    const reader::TransferOutcome readBack = session.transfer.ReadFromEeprom();
    check.status = readBack.message;
    check.signal = session.signals.caught();
    if (check.signal != 0) {
        check.failure = kWrittenNotVerified;
        return check;
    }
    if (const std::string failure = ReadFailure(readBack); !failure.empty()) {
        check.failure =
            "reading the settings back: " + failure + "; " + std::string(kWrittenNotVerified);
        return check;
    }
    const auto end = settings.begin() + image::kImageSize;
    // Only the first difference is reported, counted from zero: 10 20 30 read back as 10 21 30
    // gives byte 1.
    const auto [wrote, read] = std::mismatch(settings.begin(), end, session.image.begin());
    if (wrote != end) {
        check.failure = "byte " + std::to_string(wrote - settings.begin()) + " differs: wrote " +
                        sys::HexLiteral(*wrote) + ", read back " + sys::HexLiteral(*read);
    }
    return check;
}

std::optional<int> UnverifiedExit(const WriteCheck& check, std::ostream& err) {
    // The signal is tested first because `failure` is filled after a signal too, and would give
    // kExitFailed in place of 128 + N.
    if (check.signal != 0) {
        return SignalExit(check.signal, check.failure, err);
    }
    if (!check.failure.empty()) {
        err << "talverk-cli: " << check.failure << '\n';
        return kExitFailed;
    }
    return std::nullopt;
}

}  // namespace talverk::cli
