#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "cli/transfer_commands.hpp"

namespace talverk::cli {

struct ProgramOptions {
    // Where a CSV row for every reader goes; empty for none.
    std::filesystem::path log;
    std::filesystem::path backupDir;
    std::optional<int> count;
};

// Programs reader after reader with the settings file `options.file`, all in one session.
int ProgramReaders(const TransferOptions& options, const ProgramOptions& program,
                   const TransferPlatform& platform, std::ostream& out, std::ostream& err);

}  // namespace talverk::cli
