#pragma once

#include <iosfwd>

#include "cli/transfer_commands.hpp"

namespace talverk::cli {

struct ApplyOptions {
    // Taken only when the reader is written. There is nothing to force: the reader has been read
    // before the backup is kept.
    WriteBackup backup;
    // Say what would change, and write nothing.
    bool check = false;
    bool json = false;
};

// Makes the reader hold FILE, which verify must accept, in one session: the reader is read, and
// written (then read back and compared) only when its bytes differ from the file's. Exit 0 once
// the reader holds the file (or, with check, would); 1 when it could not be read or verified; 2
// for a bad FILE or usage.
int ApplySettings(const TransferOptions& options, const ApplyOptions& apply,
                  const TransferPlatform& platform, std::ostream& out, std::ostream& err,
                  Done& done);

}  // namespace talverk::cli
