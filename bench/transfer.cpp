// A full Read and a full Write against the simulated reader on the real-time pump, each measured
// against the least time the protocol allows and for the processor time it burns: once with the
// simulated controller in this process, once through the port helper (talverk-portd beside this
// program, on its simulated backend), whose wall time may exceed the first by at most 5 %.
//
// The bound: the simulated reader answers at once, so a transfer can take no less than its fixed
// pauses plus its poll passes. Every port access starts with poll passes of one status read and
// a 5 ms wait each (most accesses need one; a write behind a byte nobody reads waits out the poll
// time-out), so counting the status reads at 0x64 counts the passes of this very run.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "emulator/simulated_controller.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "link/blocking_pump.hpp"
#include "link/link_timers.hpp"
#include "link/port_access.hpp"
#include "ports/helper_port_driver.hpp"
#include "processor_time.hpp"
#include "reader/eeprom_transfer.hpp"
#include "reader/transfer_outcome.hpp"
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

// Each transfer's outcome says how it ended.
class NoPanels final : public link::StatusPanels {
  public:
    void ShowStatus(std::string_view) override {}
    void ShowFileName(std::string_view) override {}
    void ShowKeyboardStatus(std::string_view) override {}
    void ShowMouseStatus(std::string_view) override {}
};

struct Run {
    Milliseconds wall;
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
    return {wall, outcome.succeeded};
}

struct Pair {
    Run read;
    Run write;
};

// A Read, then a Write of an edited image, through `inner`.
Pair Transfers(const std::string& where, link::PortDriver& inner) {
    CountingDriver driver(inner);
    link::BlockingPump pump;
    link::LinkTimers timers(pump);
    NoPanels panels;
    link::PortAccess ports(driver, pump, timers, panels);
    ports.OpenPortDriver();
    image::ConfigImage image{};
    reader::NoControls window;
    reader::EepromTransfer transfer(ports, image, window);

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

}  // namespace

int main() {
    emulator::SimulatedController controller(image::FactoryImage());
    controller.setRecording(false);
    const Pair inProcess = Transfers("in process", controller);

    ports::HelperPortDriver helper({.simulated = true});
    const Pair viaHelper = Transfers("via the helper", helper);
    helper.close();
    std::printf("The helper's own CPU over both transfers: %.1f ms\n",
                Milliseconds(ProcessorTime(RUSAGE_CHILDREN)).count());

    const bool read = WithinTarget("Read", inProcess.read, viaHelper.read);
    const bool write = WithinTarget("Write", inProcess.write, viaHelper.write);
    const bool ok =
        inProcess.read.ok && inProcess.write.ok && viaHelper.read.ok && viaHelper.write.ok;
    return ok && read && write ? 0 : 1;
}
