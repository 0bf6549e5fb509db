#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/console_status_panels.hpp"
#include "cli/held_signals.hpp"
#include "cli/output_paths.hpp"
#include "cli/transfer_commands.hpp"
#include "emulator/simulated_reader.hpp"
#include "events/event_pump.hpp"
#include "image/config_image.hpp"
#include "link/port_driver.hpp"
#include "reader/eeprom_transfer.hpp"
#include "reader/transfer_outcome.hpp"
#include "reader/transfer_stack.hpp"
#include "reader/transfer_window.hpp"

namespace talverk::cli {

// One or more transfers with a reader over an open driver, reporting on `err` as they go.
struct Session {
    Session(link::PortDriver& driver, events::EventPump& pump, std::ostream& err)
        : pump(pump), panels(err), stack(driver, pump, panels) {}

    events::EventPump& pump;
    ConsoleStatusPanels panels;
    reader::TransferStack stack;
    image::ConfigImage image{};
    reader::NoControls window;
    reader::EepromTransfer transfer{stack, image, window};
    // Held for as long as the keyboard may be taken.
    HeldSignals signals;
    // The reader when it is the simulated one; null for a real reader.
    emulator::SimulatedReader* simulatedReader = nullptr;
    // Whether a write to the reader was tried: only then can a simulated EEPROM have changed, and
    // is it stored back.
    bool writeTried = false;
    // Clears what a command keeps in place on `err` (its progress line) before the driver's news
    // takes a line of its own there, in the middle of a transfer; may be empty.
    std::function<void()> clearLine{};
};

using SessionWork = std::function<int(Session&)>;

// Runs `work` with the reader `options` name: the simulated one, or the one on this PC's
// controller under the controller lock and through the port helper. Its exit code, or the exit
// code of what kept the reader from being reached, after saying why on `err`.
int WithReader(const TransferOptions& options, const TransferPlatform& platform, std::ostream& err,
               const SessionWork& work);

// What a command does with the reader, and so with the simulated EEPROM that stands for it.
enum class ReaderUse {
    // The EEPROM is only read: its place need not be writable, and it is never stored back.
    kReads,
    // The EEPROM is stored back once a write to the reader was tried.
    kWrites,
};

// The paths a command reads or writes by reaching a reader: the simulated EEPROM.
OutputPaths ReaderPaths(const TransferOptions& options, ReaderUse use);
// Those of a command that writes FILE into the reader (or, reading only, says whether it would),
// keeping its settings in the backup first.
OutputPaths WriteOutputs(const TransferOptions& options, const WriteBackup& backup,
                         ReaderUse use = ReaderUse::kWrites,
                         OutputUse backupUse = OutputUse::kBackup);

// As the other messages name paths.
std::string Quoted(const std::filesystem::path& path);

inline constexpr std::string_view kWrittenAndVerified = "the reader was written and verified";
inline constexpr std::string_view kWrittenNotVerified = "the reader was written but not verified";
inline constexpr std::string_view kNotWritten = "the reader was not written";
inline constexpr std::string_view kRefusedKept =
    "the reader refused the settings and kept those it held";

// Whether a transfer held the keyboard when the signal came, so that it waited for the keyboard.
enum class SignalCame { kDuringTransfer, kWithoutTransfer };

// `outcome` says what became of the file or the reader.
int SignalExit(int signal, std::string_view outcome, std::ostream& err,
               SignalCame came = SignalCame::kDuringTransfer);

// What a read that brought all the reader's bytes, but under a checksum that fails, counts as.
enum class BadChecksum {
    kFailure,
    // The bytes are kept as they came.
    kKept,
};

// Why a read brought no settings to keep, or empty when it brought a complete image whose
// checksum holds (or fails, when `badChecksum` keeps it). The Status lines before it tell the
// details.
std::string ReadFailure(const reader::TransferOutcome& read,
                        BadChecksum badChecksum = BadChecksum::kFailure);

// What the write did to the reader, as far as it is known without reading the settings back.
std::string_view WriteEffect(reader::ReaderWrite written);

// How writing settings and reading them back ended.
struct WriteCheck {
    // Empty once the reader holds the settings; else why not, with what became of the reader.
    std::string failure;
    // The last Status message of the last transfer that ran.
    std::string status;
    // A held signal that came during the transfers; the read back is skipped after one.
    int signal = 0;
};

// Writes `settings` into the reader, reads them back and compares; `readingBack` runs between the
// two transfers.
WriteCheck WriteAndVerify(Session& session, const image::ConfigImage& settings,
                          const std::function<void()>& readingBack = {});
// The exit code of a write that the read back did not verify, after saying why on `err`; empty
// when it did.
std::optional<int> UnverifiedExit(const WriteCheck& check, std::ostream& err);

}  // namespace talverk::cli
