#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/transfer_commands.hpp"

namespace talverk::cli {

// Exit codes: 0 success; 1 the file or the reader failed its check, or settings differ;
// 2 a usage error, or a path that cannot be read.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs talverk-cli with `args` (the program name first), writing to `out` and `err`. A command
// stopped by a held signal exits 128 + the signal's number; one whose output failed, 1.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const TransferPlatform& platform = {});

}  // namespace talverk::cli
