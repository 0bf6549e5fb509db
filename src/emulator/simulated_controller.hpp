#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emulator/simulated_faults.hpp"
#include "emulator/simulated_reader.hpp"
#include "link/command_byte_watch.hpp"
#include "link/controller_bytes.hpp"
#include "link/port_driver.hpp"
#include "reader/reader_wire.hpp"

namespace talverk::emulator {

enum class DriverOp { kOpen, kClose, kRead, kWrite, kBeginExclusive, kEndExclusive };

// One call the driver received. A read carries the byte it gave, a write the byte offered; the
// others carry port 0 and value 0.
struct DriverCall {
    DriverOp op;
    std::uint16_t port;
    std::uint8_t value;
    bool ok;

    bool operator==(const DriverCall&) const = default;
};

using PortByte = std::pair<std::uint16_t, std::uint8_t>;

// An 8042 keyboard controller in memory with the reader on its keyboard line, behind the same
// driver interface as the hardware. It models what the transfers rely on: status bits 0 and 1, an
// output queue for the host, the command byte and the mouse port. The reader answers at once, so
// the controller is never busy unless told to be.
//
// It also models the operating system's keyboard driver: while the command byte has the keyboard
// interrupt on and nobody holds exclusive use, every byte for the host goes to that driver instead
// of the output queue, and so does what waits in the queue when that comes about.
class SimulatedController final : public link::PortDriver {
  public:
    explicit SimulatedController(const SimulatedReader::Eeprom& eeprom) : reader_(eeprom) {}
    explicit SimulatedController(const image::ConfigImage& image) : reader_(EepromOf(image)) {}

    bool open() override;
    void close() override;
    std::optional<std::uint8_t> readByte(std::uint16_t port) override;
    bool writeByte(std::uint16_t port, std::uint8_t value) override;
    bool beginExclusive() override;
    void endExclusive() override;
    // Says why an open failed when the open fault made it fail.
    std::string failureMessage() const override;

    const SimulatedFaults& faults() const { return faults_; }
    // The calls and answers that `first` and `count` refer to are counted from here on.
    void setFaults(SimulatedFaults faults);

    SimulatedReader& reader() { return reader_; }
    const SimulatedReader& reader() const { return reader_; }
    std::uint8_t commandByte() const { return commandByte_; }
    bool mousePortEnabled() const { return mousePortEnabled_; }
    bool exclusive() const { return exclusive_; }
    // The bytes for the host that the operating system took, in order.
    const std::vector<std::uint8_t>& operatingSystemBytes() const { return operatingSystemBytes_; }

    const std::vector<DriverCall>& transcript() const { return transcript_; }
    // The bytes that reached the controller, in order; failed writes left out.
    std::vector<PortByte> writtenBytes() const;
    // On by default; a long-running program turns it off, as the transcript grows with every call.
    void setRecording(bool on) { recording_ = on; }

  private:
    std::uint8_t status() const;
    // What a read of the port would give.
    std::uint8_t peek(std::uint16_t port) const;
    void receiveCommand(std::uint8_t command);
    void receiveData(std::uint8_t value);
    // The operating system's driver takes what waits for the host once its interrupt is on and
    // nobody holds exclusive use, as the controller raises the interrupt for a waiting byte.
    void interruptOperatingSystem();
    // Bytes for the host, to whoever takes them.
    void deliver(const std::vector<std::uint8_t>& bytes);
    void record(const DriverCall& call);

    SimulatedReader reader_;
    SimulatedFaults faults_;
    // Matching events so far, one counter per rule of `faults_`.
    std::vector<std::int64_t> readsSeen_;
    std::vector<std::int64_t> writesSeen_;
    std::vector<std::int64_t> repliesSeen_;

    bool open_ = false;
    std::deque<std::uint8_t> output_;
    // A read with nothing queued gives the data port's last byte again, as the chip does.
    std::uint8_t dataPort_ = 0;
    // The value a PC's firmware leaves behind.
    std::uint8_t commandByte_ = link::kRestoredCommandByte;
    link::CommandByteWatch commandByteWatch_;
    bool mousePortEnabled_ = true;
    bool exclusive_ = false;
    std::vector<std::uint8_t> operatingSystemBytes_;

    std::vector<DriverCall> transcript_;
    bool recording_ = true;
};

}  // namespace talverk::emulator
