/*
 * Takes the keyboard and mouse ports from the kernel's drivers by writing to their sysfs
 * attributes, and gives them back. detach() notes each port's mode and driver in taken_, and
 * reattach() replays those notes; a non-empty taken_ is what counts as detached. write() reports
 * trouble through fail(), which keeps the first reason until the next detach() or reattach()
 * clears it.
 */
#include "ports/serio_ports.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace talverk::ports {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 2> kPorts = {"serio0", "serio1"};
constexpr std::string_view kAutomatic = "auto";
constexpr std::string_view kManual = "manual";

// The attribute's first line; empty when it cannot be read.
std::string ReadAttribute(const fs::path& attribute) {
    std::ifstream file(attribute);
    std::string line;
    // getline() drops the newline, so the text can be compared with the mode names and written
    // back as it is.
    std::getline(file, line);
    return line;
}

// The name of the driver bound to the device; empty when none is.
std::string BoundDriver(const fs::path& device) {
    std::error_code error;
    const fs::path target = fs::read_symlink(device / "driver", error);
    return error ? std::string{} : target.filename().string();
}

}  // namespace

SerioPorts::SerioPorts(fs::path sysfsRoot)
    : devices_(std::move(sysfsRoot) / "bus" / "serio" / "devices") {}

bool SerioPorts::detach() {
    failure_.clear();
    // Reading the ports again now would note "manual" and no driver, and the modes to restore
    // would be lost.
    if (detached()) {
        return true;
    }
    for (const std::string_view name : kPorts) {
        const fs::path device = devices_ / name;
        std::error_code error;
        if (!fs::exists(device, error)) {
            continue;
        }
        Taken port{device, ReadAttribute(device / "bind_mode"), BoundDriver(device)};
        if (port.bindMode.empty()) {
            fail("cannot read " + (device / "bind_mode").string());
        } else {
            // Noted before the first write, so that a half-taken port is given back too.
            taken_.push_back(std::move(port));
            if (write(device / "bind_mode", kManual)) {
                write(device / "drvctl", "none");
            }
        }
        if (!failure_.empty()) {
            // reattach() clears failure_ and may set its own, so the reason for giving up is put
            // aside and restored. A failure on serio1 gives serio0 back as well.
            const std::string why = failure_;
            reattach();
            failure_ = why;
            return false;
        }
    }
    return true;
}

bool SerioPorts::reclaim() {
    if (!detach()) {
        return false;
    }
    for (Taken& port : taken_) {
        // This is the state detach() itself leaves, so the noted mode is taken as the dead
        // holder's. With "auto" noted instead, reattach() restores that mode and rescans. A manual
        // port that still has a driver keeps its notes.
        if (port.bindMode == kManual && port.driver.empty()) {
            port.bindMode = kAutomatic;
        }
    }
    return true;
}

bool SerioPorts::reattach() {
    failure_.clear();
    for (const Taken& port : taken_) {
        write(port.device / "bind_mode", port.bindMode);
        if (port.bindMode == kAutomatic) {
            write(port.device / "drvctl", "rescan");
        } else if (!port.driver.empty()) {
            write(port.device / "drvctl", port.driver);
        }
    }
    // The notes go even when a write failed, so a second reattach() does not try again.
    taken_.clear();
    return failure_.empty();
}

// The kernel takes the whole write as the command, so no newline goes with it.
bool SerioPorts::write(const fs::path& attribute, std::string_view text) {
    const int fd = ::open(attribute.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open " + attribute.string() + ": " + std::generic_category().message(errno));
        return false;
    }
    ssize_t written = 0;
    do {
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    // close() may change errno, so it is saved first.
    const int error = errno;
    ::close(fd);
    // A short write sets no errno, so it is reported as EIO.
    if (written != static_cast<ssize_t>(text.size())) {
        fail("cannot write \"" + std::string(text) + "\" to " + attribute.string() + ": " +
             std::generic_category().message(written < 0 ? error : EIO));
        return false;
    }
    return true;
}

void SerioPorts::fail(std::string why) {
    if (failure_.empty()) {
        failure_ = std::move(why);
    }
}

}  // namespace talverk::ports
