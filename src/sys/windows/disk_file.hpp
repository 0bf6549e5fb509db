#pragma once

#include <cstdint>
#include <string>

namespace talverk::sys {

// What an open handle leads to, when it is a file on a disk; otherwise why it holds no data to
// read or replace, in words: a device such as NUL or COM1, a pipe, a console, a folder.
struct DiskFile {
    std::uintmax_t size = 0;
    bool readOnly = false;
    // Empty for a file on a disk.
    std::string refusal;
};

DiskFile InspectDiskFile(void* handle);

}  // namespace talverk::sys
