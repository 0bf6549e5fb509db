/*
 * Sorts an open handle into a disk file, with its size and read-only mark, or a refusal in words.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "sys/windows/disk_file.hpp"

#include <cerrno>

#include "sys/error_text.hpp"
#include "sys/windows/windows_text.hpp"

namespace talverk::sys {

DiskFile InspectDiskFile(void* handle) {
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        return {0, false, "not a regular file"};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) == 0) {
        return {0, false, WindowsErrorText(::GetLastError())};
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {0, false, ErrorText(EISDIR)};
    }
    // The size comes in two 32-bit halves. The high one is widened before the shift, which 32 bits
    // could not hold: high 1 and low 5 give 4294967301.
    return {
        (static_cast<std::uintmax_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow,
        (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0,
        {}};
}

}  // namespace talverk::sys
