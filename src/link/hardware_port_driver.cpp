/*
 * Reads and writes the controller's two ports as single bytes of a device file, with the port
 * number as file offset. An open descriptor is the only sign that the driver is open, so reads and
 * writes fail until open() has succeeded and again after close(). When an open fails, its errno is
 * sorted into a cause at once and kept, and the user's message is built from it on request.
 */
#include "link/hardware_port_driver.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace talverk::link {
namespace {

bool IsControllerPort(std::uint16_t port) {
    return port == kDataPort || port == kStatusPort;
}

// The lockdown file lists the modes and brackets the selected one: "none [integrity]
// confidentiality".
bool KernelLockedDown(const std::filesystem::path& lockdownFile) {
    // A file that is missing or cannot be read yields an empty string and so counts as not locked
    // down. "[none] integrity confidentiality" does too, since neither bracketed mode is found.
    std::ifstream file(lockdownFile);
    const std::string state{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return state.find("[integrity]") != std::string::npos ||
           state.find("[confidentiality]") != std::string::npos;
}

}  // namespace

OpenFailure ClassifyOpenFailure(int error, const std::filesystem::path& lockdownFile) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return {OpenFailureCause::NoDevice, error};
        case EACCES:
        case EPERM:
            // Under lockdown root is refused too, so running as root would not help.
            if (KernelLockedDown(lockdownFile)) {
                return {OpenFailureCause::KernelLockdown, error};
            }
            return {OpenFailureCause::PermissionDenied, error};
        default:
            return {OpenFailureCause::Other, error};
    }
}

std::string DescribeOpenFailure(const OpenFailure& failure, const std::filesystem::path& device) {
    const std::string prefix = "Cannot reach the keyboard controller: ";
    switch (failure.cause) {
        case OpenFailureCause::NoDevice:
            return prefix + device.string() +
                   " does not exist; use a kernel that provides it (CONFIG_DEVPORT).";
        case OpenFailureCause::PermissionDenied:
            return prefix + "permission denied on " + device.string() +
                   "; run as root (port access needs CAP_SYS_RAWIO).";
        case OpenFailureCause::KernelLockdown:
            return prefix +
                   "the kernel is locked down and refuses port access even to root; boot without "
                   "lockdown (secure boot off) to use a real reader.";
        case OpenFailureCause::Other:
            return prefix + "cannot open " + device.string() + ": " +
                   std::generic_category().message(failure.error) + ".";
    }
    // Reached only by a cause outside the enumerators, as the switch returns for each of them.
    return {};
}

HardwarePortDriver::HardwarePortDriver(std::filesystem::path device,
                                       std::filesystem::path lockdownFile)
    : device_(std::move(device)), lockdownFile_(std::move(lockdownFile)) {}

HardwarePortDriver::~HardwarePortDriver() {
    close();
}

bool HardwarePortDriver::open() {
    // Opening twice keeps the first descriptor instead of leaking it.
    if (fd_ >= 0) {
        return true;
    }
    fd_ = ::open(device_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        openFailure_ = ClassifyOpenFailure(errno, lockdownFile_);
        return false;
    }
    openFailure_.reset();
    return true;
}

void HardwarePortDriver::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Marks the driver closed, so that the destructor's close() does not close a number the
        // system may have given to another file.
        fd_ = -1;
    }
}

std::optional<std::uint8_t> HardwarePortDriver::readByte(std::uint16_t port) {
    if (fd_ < 0 || !IsControllerPort(port)) {
        return std::nullopt;
    }
    std::uint8_t value = 0;
    ssize_t count = 0;
    do {
        // The offset travels with each call, so no file position has to be kept between reads and
        // writes.
        count = ::pread(fd_, &value, 1, port);
    } while (count < 0 && errno == EINTR);
    // Zero bytes read counts as a failure too, so a returned 0 is a value read from the port.
    if (count != 1) {
        return std::nullopt;
    }
    return value;
}

bool HardwarePortDriver::writeByte(std::uint16_t port, std::uint8_t value) {
    if (fd_ < 0 || !IsControllerPort(port)) {
        return false;
    }
    ssize_t count = 0;
    do {
        count = ::pwrite(fd_, &value, 1, port);
    } while (count < 0 && errno == EINTR);
    return count == 1;
}

std::string HardwarePortDriver::openFailureMessage() const {
    return openFailure_ ? DescribeOpenFailure(*openFailure_, device_) : std::string{};
}

}  // namespace talverk::link
