#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "cli/program_terminal.hpp"
#include "emulator/simulated_faults.hpp"
#include "events/event_pump.hpp"
#include "link/controller_lock.hpp"
#include "ports/helper_launch.hpp"

namespace talverk::cli {

// What read and write reach a reader through. Tests replace it so that they run on a virtual clock
// and never come near the machine's own controller.
struct TransferPlatform {
    // Real time when empty.
    events::EventPump* pump = nullptr;
    // Of the simulated reader.
    emulator::SimulatedFaults simulatedFaults{};
    // The port helper through which a reader on this PC's controller is reached on Linux; Windows
    // has no helper.
    ports::HelperLaunch portHelper{};
    std::filesystem::path controllerLock = link::kControllerLockPath;
    ProgramTerminal terminal{};
};

struct TransferOptions {
    std::filesystem::path file;
    bool simulatedReader = false;
    // Where the simulated reader keeps its EEPROM between runs; empty for none. Implies a
    // simulated reader.
    std::filesystem::path simulatedEeprom;
};

// Write only: where the reader's settings are kept before it is written; empty for nowhere.
struct WriteBackup {
    std::filesystem::path path;
    // Write even when no backup could be taken.
    bool force = false;
    // Replace a file that is at the path already.
    bool overwrite = false;
};

// What a command that changes the reader or a file did, in words, once it succeeded: the last
// line says it again should standard output, which told it first, fail.
using Done = std::string;

// The reader's settings into the file, written only when the read and its checksum hold.
int ReadReader(const TransferOptions& options, const TransferPlatform& platform, std::ostream& out,
               std::ostream& err, Done& done);
// What the reader is called where compare names the two sides.
inline constexpr std::string_view kReaderSide = "(reader)";

// The settings that differ between the file (as diff's A) and the reader (as B), in diff's lines
// (or its JSON shape) and with its exit codes; a read that fails is a failure (1), whatever the
// settings.
int CompareReader(const TransferOptions& options, bool json, const TransferPlatform& platform,
                  std::ostream& out, std::ostream& err);
// A file that verify accepts into the reader, then read back and compared. With a backup, the
// reader's settings go first into its file, in the same session, and the reader is written only
// when they could be kept; an existing file there is replaced only when the backup allows it.
int WriteReader(const TransferOptions& options, const WriteBackup& backup,
                const TransferPlatform& platform, std::ostream& out, std::ostream& err, Done& done);

}  // namespace talverk::cli
