// Linked into every test program: a test that is about to open the machine's port device, by any
// path that leads there, is stopped before the open, so no test ever reaches real hardware.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ports/hardware_port_driver.hpp"

namespace {

const std::filesystem::path kPortDevice = "/dev/port";
// The kernel's port device is the memory driver's minor 4.
constexpr unsigned kMemoryMajor = 1;
constexpr unsigned kPortMinor = 4;
// As many links as the kernel follows in one lookup.
constexpr int kMaxLinks = 40;

// Where `path` leads, links followed even when what they name does not exist here.
std::filesystem::path Destination(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::absolute(path, error);
    for (int link = 0; link < kMaxLinks && !error; ++link) {
        resolved = std::filesystem::weakly_canonical(resolved, error);
        if (error || !std::filesystem::is_symlink(resolved, error)) {
            break;
        }
        resolved = resolved.parent_path() / std::filesystem::read_symlink(resolved, error);
    }
    return resolved.lexically_normal();
}

bool IsPortDeviceNode(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode) &&
           status.st_rdev == makedev(kMemoryMajor, kPortMinor);
}

void RefuseRealPortDevice(const std::filesystem::path& device) {
    if (Destination(device) != kPortDevice && !IsPortDeviceNode(device)) {
        return;
    }
    std::fprintf(stderr,
                 "Test stopped before opening %s: it leads to this machine's real I/O ports. "
                 "Tests use the simulated reader, or a file in a temporary folder as the device.\n",
                 device.c_str());
    std::abort();
}

const bool kGuardInstalled = (talverk::ports::SetPortDeviceGuard(&RefuseRealPortDevice), true);

}  // namespace
