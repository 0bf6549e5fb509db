/*
 * Reads and writes the keyboard controller through a device file, where the file offset is the
 * port number. An open counts only once the status port has given a plausible byte. Callers' bytes
 * go through readByte and writeByte, which check the port, while the driver's own go through put,
 * which waits for the controller first. Both ways of writing feed the same command byte watch, so
 * masking stays right when they mix. Exclusive use brackets a transfer: take() frees the ports
 * from the kernel, endExclusive() gives them back, and close() ends it if the caller has not.
 */
#include "ports/hardware_port_driver.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <utility>

#include "link/controller_bytes.hpp"
#include "sys/hex_text.hpp"

namespace talverk::ports {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kInterrupts = link::kKeyboardInterrupt | link::kMouseInterrupt;
// A PC without an 8042 reads 0xFF from the ports where it would sit.
constexpr std::uint8_t kFloatingBus = 0xFF;
// The controller's own poll time-out, in passes of a millisecond.
constexpr int kBusyPasses = 20;

// Null means no guard. Being constant-initialized, it cannot overwrite a guard that another file's
// static initializer has set.
constinit PortDeviceGuard gPortDeviceGuard = nullptr;

// The lockdown file lists the modes and brackets the selected one: "[none] integrity
// confidentiality". A kernel without the file has no lockdown.
bool KernelLockedDown(const std::filesystem::path& lockdownFile) {
    std::ifstream file(lockdownFile);
    const std::string state{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // "none [integrity] confidentiality" counts as locked down; "[none] integrity confidentiality"
    // does not. An unreadable file gives an empty string, which has no bracket and so counts as no
    // lockdown.
    return state.find('[') != std::string::npos && state.find("[none]") == std::string::npos;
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
            // The errno is kept because DescribeOpenFailure turns it into the system's own message
            // for this cause.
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
        case OpenFailureCause::NoController:
            return prefix + "no keyboard controller answers at ports " +
                   sys::HexLiteral(link::kDataPort) + " and " + sys::HexLiteral(link::kStatusPort) +
                   " (the status reads " + sys::HexLiteral(kFloatingBus) +
                   "); the reader needs a PC with a PS/2 keyboard controller.";
        case OpenFailureCause::Other:
            return prefix + "cannot open " + device.string() + ": " +
                   std::generic_category().message(failure.error) + ".";
    }
    // Reached only by a value outside the enumeration, as each cause returns above. Without a
    // default case, the compiler can warn when a new cause is not handled.
    return {};
}

void SetPortDeviceGuard(PortDeviceGuard guard) {
    gPortDeviceGuard = guard;
}

// serio_ is built from paths_, not from the parameter, which has been moved from by then. This
// relies on paths_ being declared before serio_ in the class.
HardwarePortDriver::HardwarePortDriver(HardwarePaths paths)
    : paths_(std::move(paths)), serio_(paths_.sysfsRoot) {}

HardwarePortDriver::~HardwarePortDriver() {
    close();
}

bool HardwarePortDriver::open() {
    if (fd_ >= 0) {
        return true;
    }
    if (gPortDeviceGuard != nullptr) {
        gPortDeviceGuard(paths_.device);
    }
    fd_ = ::open(paths_.device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        openFailure_ = ClassifyOpenFailure(errno, paths_.lockdownFile);
        return false;
    }
    const std::optional<std::uint8_t> status = readRaw(link::kStatusPort);
    if (!status || *status == kFloatingBus) {
        // Worked out before the descriptor is closed, because close may change errno. A status of
        // 0xFF is no failed call, so it carries error 0.
        openFailure_ = status ? OpenFailure{OpenFailureCause::NoController, 0}
                              : OpenFailure{OpenFailureCause::Other, errno};
        ::close(fd_);
        // The other methods take a negative fd_ as "not open", so a failed probe must leave it so.
        fd_ = -1;
        return false;
    }
    openFailure_.reset();
    return true;
}

void HardwarePortDriver::close() {
    // Must come before the descriptor is closed: the restoring writes still need it, and without
    // them the kernel's drivers would stay detached.
    endExclusive();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::optional<std::uint8_t> HardwarePortDriver::readByte(std::uint16_t port) {
    if (fd_ < 0 || !link::IsControllerPort(port)) {
        return std::nullopt;
    }
    return readRaw(port);
}

bool HardwarePortDriver::writeByte(std::uint16_t port, std::uint8_t value) {
    if (fd_ < 0 || !link::IsControllerPort(port)) {
        return false;
    }
    // Asked before observe() below, since the answer depends on the writes that came before this
    // one. On an 8042 the interrupt bits are 0 and 1, so a command byte of 0x47 goes out as 0x44.
    // Outside exclusive use the value goes out unchanged.
    const bool masked = exclusive_ && commandByte_.setsCommandByte(port);
    if (!writeRaw(port, masked ? static_cast<std::uint8_t>(value & ~kInterrupts) : value)) {
        return false;
    }
    // Only a write that reached the port is observed, and with the caller's value rather than the
    // masked one.
    commandByte_.observe(port, value);
    return true;
}

bool HardwarePortDriver::beginExclusive() {
    return take(false);
}

bool HardwarePortDriver::reclaimExclusive() {
    return take(true);
}

bool HardwarePortDriver::take(bool reclaim) {
    // Nothing to take on a closed driver, and nothing more to take on one that already has
    // exclusive use. Both count as success, but a closed driver does not become exclusive.
    if (fd_ < 0 || exclusive_) {
        return true;
    }
    if (!(reclaim ? serio_.reclaim() : serio_.detach())) {
        exclusiveFailure_ =
            "Cannot take the keyboard controller from the kernel: " + serio_.failure() + ".";
        return false;
    }
    // The kernel lets go first, then the command byte is written, so its drivers do not see the
    // controller change under them. The command goes to the status port and its value to the data
    // port, in that order.
    if (!put(link::kStatusPort, link::kWriteCommandByte) ||
        !put(link::kDataPort, link::kTransferCommandByte)) {
        exclusiveFailure_ =
            "Cannot take the keyboard controller from the kernel: its command "
            "byte cannot be written.";
        // The drivers were already detached, and exclusive_ is still false, so endExclusive()
        // would not bring them back later.
        serio_.reattach();
        return false;
    }
    exclusiveFailure_.clear();
    exclusive_ = true;
    return true;
}

void HardwarePortDriver::endExclusive() {
    if (!exclusive_) {
        // Makes a second call harmless, which lets close() and the destructor call it without
        // asking.
        return;
    }
    exclusive_ = false;
    // The controller as the kernel's drivers expect to find it: interrupts on, mouse port open.
    put(link::kStatusPort, link::kWriteCommandByte);
    put(link::kDataPort, link::kRestoredCommandByte);
    put(link::kStatusPort, link::kEnableMousePort);
    // Attached last, once the controller has been set up for the drivers, and even when one of the
    // writes above failed.
    serio_.reattach();
}

std::string HardwarePortDriver::failureMessage() const {
    // An open failure comes first. A successful open clears it, and from then on the reason
    // exclusive use was refused shows through.
    return openFailure_ ? DescribeOpenFailure(*openFailure_, paths_.device) : exclusiveFailure_;
}

std::optional<std::uint8_t> HardwarePortDriver::readRaw(std::uint16_t port) {
    std::uint8_t value = 0;
    ssize_t count = 0;
    do {
        // A signal can interrupt the call before a byte is moved, so it is simply repeated. A
        // count of 0 is not repeated and gives an empty result.
        count = ::pread(fd_, &value, 1, port);
    } while (count < 0 && errno == EINTR);
    if (count != 1) {
        return std::nullopt;
    }
    return value;
}

bool HardwarePortDriver::writeRaw(std::uint16_t port, std::uint8_t value) {
    ssize_t count = 0;
    do {
        count = ::pwrite(fd_, &value, 1, port);
    } while (count < 0 && errno == EINTR);
    return count == 1;
}

bool HardwarePortDriver::put(std::uint16_t port, std::uint8_t value) {
    // Waits while the controller's input buffer is full, for at most 20 sleeps of a millisecond,
    // so about 20 ms or a little more. The byte is then written even if the buffer never emptied,
    // or at once if the status cannot be read.
    for (int pass = 0; pass < kBusyPasses; ++pass) {
        const std::optional<std::uint8_t> status = readRaw(link::kStatusPort);
        if (!status || (*status & link::kInputFull) == 0) {
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    if (!writeRaw(port, value)) {
        return false;
    }
    // Keeps the watch in step with the driver's own writes; otherwise a later writeByte could
    // misjudge which data byte is a command byte.
    commandByte_.observe(port, value);
    return true;
}

}  // namespace talverk::ports
