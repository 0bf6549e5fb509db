#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "link/port_driver.hpp"

namespace talverk::link {

enum class OpenFailureCause {
    NoDevice,          // the kernel offers no port device
    PermissionDenied,  // needs root or CAP_SYS_RAWIO
    KernelLockdown,    // forbidden even to root
    Other,
};

struct OpenFailure {
    OpenFailureCause cause;
    int error;  // errno of the failed open

    bool operator==(const OpenFailure&) const = default;
};

// Why opening the port device failed with `error`; a refusal counts as lockdown when the kernel's
// lockdown file shows an active mode selected.
OpenFailure ClassifyOpenFailure(int error, const std::filesystem::path& lockdownFile);

// One line for the user: what went wrong and what to do next.
std::string DescribeOpenFailure(const OpenFailure& failure, const std::filesystem::path& device);

// The controller's ports through the kernel's port device, one byte at offset = port number. Only
// the data and status ports are ever touched; any other port fails without reaching the device.
class HardwarePortDriver final : public PortDriver {
  public:
    explicit HardwarePortDriver(
        std::filesystem::path device = "/dev/port",
        std::filesystem::path lockdownFile = "/sys/kernel/security/lockdown");
    HardwarePortDriver(const HardwarePortDriver&) = delete;
    HardwarePortDriver& operator=(const HardwarePortDriver&) = delete;
    ~HardwarePortDriver() override;

    bool open() override;
    void close() override;
    std::optional<std::uint8_t> readByte(std::uint16_t port) override;
    bool writeByte(std::uint16_t port, std::uint8_t value) override;

    // Why the last open failed; empty once an open has succeeded.
    const std::optional<OpenFailure>& openFailure() const { return openFailure_; }
    // The user's message for openFailure(); empty when there is none.
    std::string openFailureMessage() const;

  private:
    std::filesystem::path device_;
    std::filesystem::path lockdownFile_;
    int fd_ = -1;
    std::optional<OpenFailure> openFailure_;
};

}  // namespace talverk::link
