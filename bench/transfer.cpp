// A full Read and a full Write against the simulated reader on the real-time pump, each measured
// against the least time the protocol allows and for the processor time it burns.
//
// The bound: the simulated reader answers at once, so a transfer can take no less than its fixed
// pauses plus its poll passes. Every port access starts with poll passes of one status read and
// a 5 ms wait each (most accesses need one; a write behind a byte nobody reads waits out the poll
// time-out), so counting the status reads at 0x64 counts the passes of this very run.

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "link/blocking_pump.hpp"
#include "link/link_timers.hpp"
#include "link/port_access.hpp"
#include "link/simulated_controller.hpp"
#include "reader/eeprom_transfer.hpp"
#include "reader/reader_messages.hpp"
#include "reader/transfer_window.hpp"

namespace {

using namespace std::chrono_literals;
using namespace talverk;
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

    long statusReads = 0;

  private:
    link::PortDriver& inner_;
};

class LastStatus final : public link::StatusPanels {
  public:
    void ShowStatus(std::string_view text) override { status = text; }
    void ShowFileName(std::string_view) override {}
    void ShowKeyboardStatus(std::string_view) override {}
    void ShowMouseStatus(std::string_view) override {}

    std::string status;
};

Milliseconds ProcessorTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto time = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return time(usage.ru_utime) + time(usage.ru_stime);
}

// Runs one transfer and prints its figures; true when it ended with `success` in the Status panel.
template <typename Transfer>
bool Measure(const char* name, Transfer transfer, CountingDriver& driver, const LastStatus& panels,
             std::string_view success) {
    driver.statusReads = 0;
    const Milliseconds processorBefore = ProcessorTime();
    const auto start = std::chrono::steady_clock::now();
    transfer();
    const Milliseconds wall = std::chrono::steady_clock::now() - start;
    const Milliseconds processor = ProcessorTime() - processorBefore;
    const Milliseconds bound = kFixedPauses + kPollPass * driver.statusReads;
    std::printf(
        "%-5s  wall %7.1f ms  bound %7.1f ms (%ld poll passes)  ratio %.4f  CPU %6.1f ms "
        "(%.2f %% of wall)  status \"%s\"\n",
        name, wall.count(), bound.count(), driver.statusReads, wall / bound, processor.count(),
        100.0 * processor / wall, panels.status.c_str());
    return panels.status == success;
}

}  // namespace

int main() {
    image::ConfigImage factory = image::FactoryImage();
    link::SimulatedReader::Eeprom eeprom{};
    std::copy_n(factory.begin(), eeprom.size(), eeprom.begin());
    link::SimulatedController controller(eeprom);
    controller.setRecording(false);
    CountingDriver driver(controller);

    link::BlockingPump pump;
    link::LinkTimers timers(pump);
    LastStatus panels;
    link::PortAccess ports(driver, pump, timers, panels);
    ports.OpenPortDriver();
    image::ConfigImage image{};
    reader::NoControls window;
    reader::EepromTransfer transfer(ports, image, window);

    const bool read = Measure(
        "Read", [&] { transfer.ReadFromEeprom(); }, driver, panels, reader::kReadEepromOk);
    image[2] ^= 0x08;
    image::ComputeChecksum(image);
    const bool write = Measure(
        "Write", [&] { transfer.WriteToEeprom(); }, driver, panels, reader::kWriteEepromOk);
    return read && write ? 0 : 1;
}
