#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace talverk::sys {

// An errno value in words.
std::string ErrorText(int error);

// Why a file of this type holds no data to read or replace; empty for a regular file.
std::optional<std::string> NotARegularFile(mode_t mode);

// Makes `path` hold `bytes`, whole or not at all: the bytes go to a temporary file beside it,
// which reaches the disk before it takes the name. Only a regular file is replaced, and it keeps
// its owner and mode; a symbolic link is saved through and kept, unless it is another user's in a
// shared folder such as /tmp. Why it failed, in words; empty on success.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> bytes);

}  // namespace talverk::sys
