#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace talverk::sys {

// Makes `path` hold `bytes`, whole or not at all: the bytes go to a temporary file beside it,
// which reaches the disk before it takes the name. Only a regular file is replaced, and it keeps
// its owner and permissions; a symbolic link is saved through and kept, unless it is another
// user's in a shared folder such as /tmp. Why it failed, in words; empty on success.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> bytes);

// Why WriteFileAtomically(path, ...) would fail before it writes a byte, in its words: a target it
// refuses, or a folder where the file cannot be made. Empty when the save may go ahead. Writes
// nothing, so that a command can find this before it starts work whose result would be lost.
std::optional<std::string> SaveRefusal(const std::filesystem::path& path);

}  // namespace talverk::sys
