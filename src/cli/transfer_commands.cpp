#include "cli/transfer_commands.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/cli_app.hpp"
#include "cli/console_status_panels.hpp"
#include "cli/file_commands.hpp"
#include "cli/held_signals.hpp"
#include "emulator/simulated_controller.hpp"
#include "image/default_image.hpp"
#include "image/settings_file.hpp"
#include "link/blocking_pump.hpp"
#include "link/link_timers.hpp"
#include "link/port_access.hpp"
#include "ports/helper_port_driver.hpp"
#include "reader/eeprom_transfer.hpp"
#include "reader/transfer_outcome.hpp"
#include "reader/transfer_window.hpp"
#include "sys/hex_text.hpp"

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;
using Eeprom = emulator::SimulatedReader::Eeprom;

// One or more transfers with a reader over an open driver, reporting on `err` as they go.
struct Session {
    Session(link::PortDriver& driver, link::EventPump& pump, std::ostream& err)
        : timers(pump), panels(err), ports(driver, pump, timers, panels) {}

    link::LinkTimers timers;
    ConsoleStatusPanels panels;
    link::PortAccess ports;
    image::ConfigImage image{};
    reader::NoControls window;
    reader::EepromTransfer transfer{ports, image, window};
    // Held for as long as the keyboard may be taken.
    HeldSignals signals;
};

using SessionWork = std::function<int(Session&)>;

// As the other messages name paths.
std::string Quoted(const fs::path& path) {
    std::ostringstream text;
    text << path;
    return text.str();
}

constexpr std::string_view kWrittenNotVerified = "the reader was written but not verified";

// `outcome` says what became of the file or the reader.
int SignalExit(int signal, std::string_view outcome, std::ostream& err) {
    err << "talverk-cli: stopped by signal " << signal << " once the keyboard was handed back; "
        << outcome << '\n';
    return 128 + signal;
}

// Why a read brought no settings to keep, or empty when it brought a complete image whose
// checksum holds. The Status lines before it tell the details.
std::string ReadFailure(const reader::TransferOutcome& read) {
    if (!read.reply.whole) {
        return "the read failed";
    }
    if (const std::size_t length = read.bytesRead(); length != image::kImageSize) {
        return "the reader sent " + std::to_string(length) + " bytes of settings, not " +
               std::to_string(image::kImageSize);
    }
    if (!read.checksumHolds) {
        return "the reader's settings fail their checksum";
    }
    if (!read.succeeded) {
        return "the reader did not confirm its reset";
    }
    return {};
}

// What the write did to the reader, as far as it is known without reading the settings back.
std::string_view WriteEffect(reader::ReaderWrite written) {
    switch (written) {
        case reader::ReaderWrite::kAcknowledged:
            return kWrittenNotVerified;
        case reader::ReaderWrite::kUnconfirmed:
            return "the settings were sent but the reader did not confirm them, so what it holds "
                   "now is unknown";
        case reader::ReaderWrite::kNotSent:
            break;
    }
    return "the reader was not written";
}

// The factory settings when `path` is empty or names no file yet.
std::optional<Eeprom> LoadSimulatedEeprom(const fs::path& path, std::ostream& err) {
    Eeprom eeprom{};
    std::error_code error;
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

int WithSimulatedReader(const TransferOptions& options, const TransferPlatform& platform,
                        link::EventPump& pump, std::ostream& err, const SessionWork& work) {
    const std::optional<Eeprom> eeprom = LoadSimulatedEeprom(options.simulatedEeprom, err);
    if (!eeprom) {
        return kExitUsage;
    }
    emulator::SimulatedController controller(*eeprom);
    controller.setRecording(false);
    controller.setFaults(platform.simulatedFaults);
    // Only a fault knob makes this fail, and the transfer then reports it as the window would.
    controller.open();
    int result = kExitOk;
    {
        Session session(controller, pump, err);
        result = work(session);
    }
    if (options.simulatedEeprom.empty()) {
        return result;
    }
    image::ConfigImage stored{};
    std::ranges::copy(controller.reader().eeprom(), stored.begin());
    if (!SaveSettingsFile(options.simulatedEeprom, stored, err)) {
        result = result == kExitOk ? kExitFailed : result;
    }
    return result;
}

int WithHardwareReader(const TransferPlatform& platform, link::EventPump& pump, std::ostream& err,
                       const SessionWork& work) {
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
    ports::HelperPortDriver driver(platform.portHelper);
    if (!driver.open()) {
        err << "talverk-cli: " << driver.failureMessage() << '\n';
        return kExitFailed;
    }
    int result = kExitOk;
    {
        Session session(driver, pump, err);
        result = work(session);
    }
    // The controller could not be taken from the kernel: say why.
    if (const std::string why = driver.failureMessage(); !why.empty()) {
        err << "talverk-cli: " << why << '\n';
    }
    return result;
}

int WithReader(const TransferOptions& options, const TransferPlatform& platform, std::ostream& err,
               const SessionWork& work) {
    std::optional<link::BlockingPump> realTime;
    link::EventPump& pump = platform.pump ? *platform.pump : realTime.emplace();
    if (options.simulatedReader || !options.simulatedEeprom.empty()) {
        return WithSimulatedReader(options, platform, pump, err, work);
    }
    return WithHardwareReader(platform, pump, err, work);
}

}  // namespace

int ReadReader(const TransferOptions& options, const TransferPlatform& platform, std::ostream& out,
               std::ostream& err) {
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
        if (!SaveSettingsFile(options.file, session.image, err)) {
            return kExitFailed;
        }
        out << "Reader settings written to " << options.file.string() << '\n';
        return kExitOk;
    });
}

int WriteReader(const TransferOptions& options, const TransferPlatform& platform, std::ostream& out,
                std::ostream& err) {
    const SoundFile file = LoadSoundFile(options.file, err);
    if (!file.image) {
        return file.exitCode;
    }
    return WithReader(options, platform, err, [&](Session& session) {
        session.image = *file.image;
        const reader::TransferOutcome write = session.transfer.WriteToEeprom();
        if (const int signal = session.signals.caught()) {
            return SignalExit(signal, WriteEffect(write.written), err);
        }
        if (!write.succeeded) {
            err << "talverk-cli: the write did not complete; " << WriteEffect(write.written)
                << '\n';
            return kExitFailed;
        }
        session.image = {};
        const reader::TransferOutcome readBack = session.transfer.ReadFromEeprom();
        if (const int signal = session.signals.caught()) {
            return SignalExit(signal, kWrittenNotVerified, err);
        }
        if (const std::string failure = ReadFailure(readBack); !failure.empty()) {
            err << "talverk-cli: reading the settings back: " << failure << "; "
                << kWrittenNotVerified << '\n';
            return kExitFailed;
        }
        const auto end = file.image->begin() + image::kImageSize;
        const auto [wrote, read] = std::mismatch(file.image->begin(), end, session.image.begin());
        if (wrote != end) {
            err << "talverk-cli: byte " << (wrote - file.image->begin()) << " differs: wrote "
                << sys::HexLiteral(*wrote) << ", read back " << sys::HexLiteral(*read) << '\n';
            return kExitFailed;
        }
        out << "Verified\n";
        return kExitOk;
    });
}

}  // namespace talverk::cli
