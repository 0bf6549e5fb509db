#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace talverk::sys {

// Why a file of this type holds no data to read or replace; empty for a regular file.
std::optional<std::string> NotARegularFile(mode_t mode);

}  // namespace talverk::sys
