// A full Read and a full Write against the simulated reader on the real-time pump, each measured
// against the least time the protocol allows and for the processor time it burns: once with the
// simulated controller in this process, once through the port helper (talverk-portd beside this
// program, on its simulated backend), whose wall time may exceed the first by at most 5 %. Then
// talverk-cli's programming loop, without and with backups, against the sum of the bounds of the
// transfers it runs: its own overhead may be at most 2 %.
//
// The bound: the simulated reader answers at once, so a transfer can take no less than its fixed
// pauses plus its poll passes. Every port access starts with poll passes of one status read and
// a 5 ms wait each (most accesses need one; a write behind a byte nobody reads waits out the poll
// time-out), so counting the status reads at 0x64 counts the passes of this very run.

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.hpp"

#include "backends/port_backend.hpp"
#include "events/blocking_pump.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "image/settings_file.hpp"
#include "link/controller_bytes.hpp"
#include "link/port_driver.hpp"
#include "panels/status_panels.hpp"
#include "processor_time.hpp"
#include "reader/eeprom_transfer.hpp"
#include "reader/transfer_outcome.hpp"
#include "reader/transfer_stack.hpp"
#include "reader/transfer_window.hpp"

namespace {

using namespace std::chrono_literals;
using namespace talverk;
using bench::ProcessorTime;
using Milliseconds = std::chrono::duration<double, std::milli>;

// The pauses of a transfer with a reader that answers, Read and Write alike: 100 and 100 around
// the mouse port, 2 x 20 in setting mode, 100, 150 + 50 taking the line, 500 and 150 around the
// buttons, 100 after the frame, 500 in the reset, 3000, 150 handing back, 100 and 500 in the
// keyboard reset.
constexpr Milliseconds kFixedPauses = 5540ms;
constexpr Milliseconds kPollPass = 5ms;

class CountingDriver final : public link::PortDriver {
  public:
    explicit CountingDriver(link::PortDriver& inner) : inner_(inner) {}

    bool open() override { return inner_.open(); }
    void close() override { inner_.close(); }
    std::optional<std::uint8_t> readByte(std::uint16_t port) override {
        statusReads += port == link::kStatusPort ? 1 : 0;
        return inner_.readByte(port);
    }
    bool writeByte(std::uint16_t port, std::uint8_t value) override {
        return inner_.writeByte(port, value);
    }
    bool beginExclusive() override { return inner_.beginExclusive(); }
    void endExclusive() override { inner_.endExclusive(); }

    long statusReads = 0;

  private:
    link::PortDriver& inner_;
};

struct Run {
    Milliseconds wall;
    Milliseconds bound;
    bool ok;  // ended with the transfer's success message
};

// Runs one transfer and prints its figures.
template <typename Transfer>
Run Measure(const std::string& name, Transfer transfer, CountingDriver& driver) {
    driver.statusReads = 0;
    const Milliseconds processorBefore = ProcessorTime();
    const auto start = std::chrono::steady_clock::now();
    const reader::TransferOutcome outcome = transfer();
    const Milliseconds wall = std::chrono::steady_clock::now() - start;
    const Milliseconds processor = ProcessorTime() - processorBefore;
    const Milliseconds bound = kFixedPauses + kPollPass * driver.statusReads;
    std::printf(
        "%-22s  wall %7.1f ms  bound %7.1f ms (%ld poll passes)  ratio %.4f  CPU %6.1f ms "
        "(%.2f %% of wall)  status \"%s\"\n",
        name.c_str(), wall.count(), bound.count(), driver.statusReads, wall / bound,
        processor.count(), 100.0 * processor / wall, outcome.message.c_str());
    return {wall, bound, outcome.succeeded};
}

struct Pair {
    Run read;
    Run write;
};

// A Read, then a Write of an edited image, through `inner`.
Pair Transfers(const std::string& where, link::PortDriver& inner) {
    CountingDriver driver(inner);
    events::BlockingPump pump;
    // Each transfer's outcome says how it ended.
    panels::NoPanels panels;
    reader::TransferStack stack(driver, pump, panels);
    stack.ports().OpenPortDriver();
    image::ConfigImage image{};
    reader::NoControls window;
    reader::EepromTransfer transfer(stack, image, window);

    const Run read = Measure(
        "Read  " + where, [&] { return transfer.ReadFromEeprom(); }, driver);
    image[2] ^= 0x08;
    image::ComputeChecksum(image);
    const Run write = Measure(
        "Write " + where, [&] { return transfer.WriteToEeprom(); }, driver);
    return {read, write};
}

bool WithinTarget(const char* name, const Run& inProcess, const Run& viaHelper) {
    constexpr double kTargetPercent = 5.0;
    const double extra = 100.0 * (viaHelper.wall / inProcess.wall - 1.0);
    const bool within = extra <= kTargetPercent;
    std::printf(
        "%-5s via the helper: %+.2f %% wall time over in process (target at most %+.0f %%): %s\n",
        name, extra, kTargetPercent, within ? "met" : "MISSED");
    return within;
}

// `readers` readers through `talverk-cli program` on the simulated reader, as a jig runs it (no
// terminal, so nobody is waited for), each a Write and its read back, and a Read before with
// backups.
bool MeasureLoop(bool backups, const Pair& bounds) {
    constexpr int kReaders = 2;
    constexpr double kTargetPercent = 2.0;
    std::string pattern = std::filesystem::temp_directory_path() / "talverk-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    const std::filesystem::path dir = pattern;
    image::ConfigImage settings = image::FactoryImage();
    settings[2] ^= 0x08;
    image::ComputeChecksum(settings);
    const std::filesystem::path file = dir / "settings.bin";
    image::WriteSettingsFile(file, settings);
    std::vector<std::string> args = {"talverk-cli", "program",
                                     file.string(), "--simulated-reader",
                                     "--count",     std::to_string(kReaders),
                                     "--log",       (dir / "log.csv").string()};
    if (backups) {
        args.insert(args.end(), {"--backup-dir", dir.string()});
    }
    std::istringstream input;
    cli::TransferPlatform platform;
    platform.terminal = {.input = &input, .inputIsTerminal = false, .errIsTerminal = false};
    std::ostringstream out;
    std::ostringstream err;

    const Milliseconds processorBefore = ProcessorTime();
    const auto start = std::chrono::steady_clock::now();
    const int exit = cli::RunCli(args, out, err, platform);
    const Milliseconds wall = std::chrono::steady_clock::now() - start;
    const Milliseconds processor = ProcessorTime() - processorBefore;
    std::filesystem::remove_all(dir);

    const Milliseconds perReader =
        bounds.write.bound + bounds.read.bound + (backups ? bounds.read.bound : Milliseconds{});
    const Milliseconds bound = perReader * kReaders;
    const double overhead = 100.0 * (wall / bound - 1.0);
    const bool within = exit == 0 && overhead <= kTargetPercent;
    std::printf(
        "program, %-12s  %d readers  wall %8.1f ms (%7.1f ms per reader)  bound %8.1f ms  "
        "overhead %+.2f %% (target at most %+.0f %%)  CPU %.2f %% of wall  exit %d: %s\n",
        backups ? "backups on" : "backups off", kReaders, wall.count(), wall.count() / kReaders,
        bound.count(), overhead, kTargetPercent, 100.0 * processor / wall, exit,
        within ? "PASS" : "FAIL");
    return within;
}

}  // namespace

int main() {
    using backends::PortBackend;
    const backends::ChosenDriver controller =
        backends::ChooseDriver({.backend = PortBackend::kSimulatedInProcess});
    const Pair inProcess = Transfers("in process", *controller.driver);

    const backends::ChosenDriver helper =
        backends::ChooseDriver({.backend = PortBackend::kSimulatedHelper});
    const Pair viaHelper = Transfers("via the helper", *helper.driver);
    helper.driver->close();
    std::printf("The helper's own CPU over both transfers: %.1f ms\n",
                Milliseconds(ProcessorTime(RUSAGE_CHILDREN)).count());

    const bool read = WithinTarget("Read", inProcess.read, viaHelper.read);
    const bool write = WithinTarget("Write", inProcess.write, viaHelper.write);
    const bool ok =
        inProcess.read.ok && inProcess.write.ok && viaHelper.read.ok && viaHelper.write.ok;
    const bool loop = MeasureLoop(false, inProcess);
    const bool loopWithBackups = MeasureLoop(true, inProcess);
    return ok && read && write && loop && loopWithBackups ? 0 : 1;
}
