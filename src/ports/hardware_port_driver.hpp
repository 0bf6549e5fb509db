#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "link/command_byte_watch.hpp"
#include "link/port_driver.hpp"
#include "ports/serio_ports.hpp"

namespace talverk::ports {

enum class OpenFailureCause {
    NoDevice,          // the kernel offers no port device
    PermissionDenied,  // needs root or CAP_SYS_RAWIO
    KernelLockdown,    // forbidden even to root
    NoController,      // nothing answers at the controller's ports
    Other,
};

struct OpenFailure {
    OpenFailureCause cause;
    int error;  // errno of the failed call; 0 when none failed

    bool operator==(const OpenFailure&) const = default;
};

// Why opening the port device failed with `error`; a refusal counts as lockdown when the kernel's
// lockdown file shows a mode other than "[none]" selected.
OpenFailure ClassifyOpenFailure(int error, const std::filesystem::path& lockdownFile);

// One line for the user: what went wrong and what to do next.
std::string DescribeOpenFailure(const OpenFailure& failure, const std::filesystem::path& device);

// Where the backend finds the kernel's interfaces; tests point them into a temporary folder.
struct HardwarePaths {
    std::filesystem::path device = "/dev/port";
    std::filesystem::path lockdownFile = "/sys/kernel/security/lockdown";
    std::filesystem::path sysfsRoot = "/sys";
};

// Called with the device's path just before every open of it. Test programs install one that ends
// a process about to reach the real ports of the machine it runs on.
using PortDeviceGuard = void (*)(const std::filesystem::path& device);
void SetPortDeviceGuard(PortDeviceGuard guard);

// The controller's ports through the kernel's port device, one byte at offset = port number. Only
// the data and status ports are ever touched; any other port fails without reaching the device.
//
// Exclusive use detaches the kernel's drivers from the keyboard and mouse ports. The kernel's
// interrupt handler still reads every byte the controller raises an interrupt for, bound driver or
// not, so for that time the controller's interrupts stay off: beginning writes the transfer's
// command byte, and every command byte written meanwhile goes out with its interrupt bits cleared.
// The end writes the restored command byte, opens the mouse port and attaches the drivers again.
class HardwarePortDriver final : public link::PortDriver {
  public:
    explicit HardwarePortDriver(HardwarePaths paths = {});
    HardwarePortDriver(const HardwarePortDriver&) = delete;
    HardwarePortDriver& operator=(const HardwarePortDriver&) = delete;
    ~HardwarePortDriver() override;

    // Also fails when the status port reads 0xFF: no controller answers there.
    bool open() override;
    void close() override;
    std::optional<std::uint8_t> readByte(std::uint16_t port) override;
    bool writeByte(std::uint16_t port, std::uint8_t value) override;
    bool beginExclusive() override;
    // Ports left unbound in manual mode go back to automatic binding at the end.
    bool reclaimExclusive() override;
    void endExclusive() override;
    std::string failureMessage() const override;

    // Why the last open failed; empty once an open has succeeded.
    const std::optional<OpenFailure>& openFailure() const { return openFailure_; }

  private:
    // Exclusive use, the serio ports detached or reclaimed.
    bool take(bool reclaim);
    std::optional<std::uint8_t> readRaw(std::uint16_t port);
    bool writeRaw(std::uint16_t port, std::uint8_t value);
    // A byte of the driver's own, once the controller has taken the last one (or after a short
    // while, as the protocol's own writes do).
    bool put(std::uint16_t port, std::uint8_t value);

    HardwarePaths paths_;
    SerioPorts serio_;
    int fd_ = -1;
    bool exclusive_ = false;
    link::CommandByteWatch commandByte_;
    std::optional<OpenFailure> openFailure_;
    std::string exclusiveFailure_;
};

}  // namespace talverk::ports
