/*
 * Words a failed open or create by looking at what stands at the path now, then falls back on the
 * Windows code.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "sys/windows/path_error.hpp"

#include <cerrno>

#include "sys/error_text.hpp"
#include "sys/temporary_name.hpp"
#include "sys/windows/windows_text.hpp"

namespace talverk::sys {

namespace {

// A path whose attributes cannot be read is neither, so both questions answer false.
bool Is(const std::filesystem::path& path, bool folder) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

}  // namespace

std::string PathErrorText(const std::filesystem::path& path, unsigned long error) {
    if (Is(path, true)) {
        return ErrorText(EISDIR);
    }
    // With a file in the folder's place, the code alone would read as ENOENT.
    if (error == ERROR_PATH_NOT_FOUND && Is(FolderOf(path), false)) {
        return ErrorText(ENOTDIR);
    }
    return WindowsErrorText(error);
}

}  // namespace talverk::sys
