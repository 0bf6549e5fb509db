#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "sys/error_text.hpp"
#include "sys/regular_file.hpp"
#include "sys/windows/disk_file.hpp"
#include "sys/windows/path_error.hpp"
#include "sys/windows/unique_handle.hpp"

namespace talverk::sys {

namespace {

OpenedFile Failed(std::string why) {
    return {UniqueFd{}, 0, std::move(why)};
}

// Only a file on a disk holds settings: a device name such as NUL or COM1, a pipe or a console is
// refused once open, before anything is read from or written to it.
OpenedFile Open(const std::filesystem::path& path, DWORD access, DWORD disposition,
                int runtimeFlags) {
    UniqueHandle handle{::CreateFileW(path.c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!handle.valid()) {
        return Failed(PathErrorText(path, ::GetLastError()));
    }
    DiskFile file = InspectDiskFile(handle.get());
    if (!file.refusal.empty()) {
        return Failed(std::move(file.refusal));
    }
    // The C runtime's descriptor takes the handle over and closes it with itself.
    const int fd =
        ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle.get()), runtimeFlags | _O_BINARY);
    if (fd < 0) {
        return Failed(ErrorText(errno));
    }
    handle.release();
    return {UniqueFd{fd}, file.size, {}};
}

}  // namespace

OpenedFile OpenToRead(const std::filesystem::path& path) {
    return Open(path, GENERIC_READ, OPEN_EXISTING, _O_RDONLY);
}

// Append-only access lets the system put every write at the end, whoever else writes.
OpenedFile OpenToAppend(const std::filesystem::path& path) {
    return Open(path, FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                OPEN_ALWAYS, _O_RDWR | _O_APPEND);
}

}  // namespace talverk::sys
