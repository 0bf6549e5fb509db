#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "sys/path_checks.hpp"

#include <cerrno>
#include <system_error>

#include "sys/error_text.hpp"
#include "sys/temporary_name.hpp"
#include "sys/windows/path_error.hpp"
#include "sys/windows/unique_handle.hpp"

namespace talverk::sys {

// The standard library compares the volume and file index of the two files here.
bool SameExistingFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

std::optional<std::string> CannotMakeFilesIn(const std::filesystem::path& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return PathErrorText(folder, ::GetLastError());
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return ErrorText(ENOTDIR);
    }
    // A folder's access control list tells whether this user may make a file only by trying; the
    // file goes again when its handle closes.
    const std::filesystem::path probe = TemporaryName(folder / "probe");
    const UniqueHandle file{::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                          nullptr)};
    if (!file.valid()) {
        return PathErrorText(probe, ::GetLastError());
    }
    return std::nullopt;
}

}  // namespace talverk::sys
