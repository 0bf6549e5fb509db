#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace talverk::sys {

// The calls that hand a replaced file's owner and mode on to the file that replaces it, each
// returning 0 or -1 with errno set, as fchown and fchmod do. Tests put refusals in their place.
struct OwnerAndModeCalls {
    std::function<int(int fd, uid_t owner, gid_t group)> changeOwner;
    std::function<int(int fd, mode_t mode)> changeMode;
};

// fchown and fchmod.
OwnerAndModeCalls SystemOwnerAndModeCalls();

// WriteFileAtomically, with `calls` in place of the system's.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> bytes,
                                               const OwnerAndModeCalls& calls);

}  // namespace talverk::sys
