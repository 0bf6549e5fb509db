#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sys/atomic_file.hpp"
#include "sys/error_text.hpp"
#include "sys/path_checks.hpp"
#include "sys/temporary_name.hpp"
#include "sys/windows/disk_file.hpp"
#include "sys/windows/path_error.hpp"
#include "sys/windows/unique_handle.hpp"
#include "sys/windows/windows_text.hpp"

namespace talverk::sys {

namespace {

// Where a save lands, or why it must not.
struct SaveTarget {
    std::filesystem::path path;
    bool exists = false;
    std::optional<std::string> refusal;
};

SaveTarget Refuse(std::string why) {
    return {{}, false, std::move(why)};
}

bool NameExists(const std::filesystem::path& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsLink(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The file a handle reached, through every link on the way.
std::optional<std::filesystem::path> FinalPath(HANDLE handle) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return std::nullopt;
        }
        if (length < buffer.size()) {
            return std::filesystem::path(std::wstring(buffer.data(), length));
        }
        buffer.resize(length + 1);
    }
}

// Only a file on a disk is ever replaced: a folder, a device name such as NUL or COM1, a pipe is
// refused and left as it is. Saving through a symbolic link replaces the file it points to and
// keeps the link, as on POSIX; a file marked read-only is not replaced, as the user asked.
SaveTarget FindSaveTarget(const std::filesystem::path& path) {
    const UniqueHandle handle{::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (!handle.valid()) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return Refuse(WindowsErrorText(error));
        }
        // The name is there, but what it leads to is not.
        if (NameExists(path)) {
            return Refuse("a dangling symbolic link");
        }
        return {path, false, std::nullopt};
    }
    DiskFile file = InspectDiskFile(handle.get());
    if (!file.refusal.empty()) {
        return Refuse(std::move(file.refusal));
    }
    if (file.readOnly) {
        return Refuse(ErrorText(EACCES));
    }
    if (!IsLink(path)) {
        return {path, true, std::nullopt};
    }
    std::optional<std::filesystem::path> target = FinalPath(handle.get());
    if (!target) {
        return Refuse(WindowsErrorText(::GetLastError()));
    }
    return {std::move(*target), true, std::nullopt};
}

// A file another program holds open without letting it be deleted cannot be replaced. Asking
// first keeps such a save from making anything: a failed replace may leave files of its own.
std::optional<std::string> NotReplaceable(const std::filesystem::path& path) {
    const UniqueHandle handle{::CreateFileW(path.c_str(), DELETE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr)};
    if (handle.valid()) {
        return std::nullopt;
    }
    return WindowsErrorText(::GetLastError());
}

// The target, or every refusal that is known before a byte is written.
SaveTarget CheckSaveTarget(const std::filesystem::path& path) {
    SaveTarget target = FindSaveTarget(path);
    if (!target.refusal && target.exists) {
        if (auto why = NotReplaceable(target.path)) {
            return Refuse(std::move(*why));
        }
    }
    return target;
}

// Written through the cache and flushed, so the bytes are on disk before the file takes the name.
std::pair<UniqueHandle, std::filesystem::path> CreateTemporary(
    const std::filesystem::path& target) {
    constexpr int kAttempts = 16;
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path name = TemporaryName(target);
        UniqueHandle file{::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr)};
        if (file.valid() || ::GetLastError() != ERROR_FILE_EXISTS || attempt + 1 == kAttempts) {
            return {std::move(file), std::move(name)};
        }
    }
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        DWORD written = 0;
        if (::WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0) {
            return false;
        }
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

// Some file systems (network shares among them) cannot replace a file this way; a plain
// replacing move still is atomic there.
bool ReplaceCannotBeUsed(DWORD error) {
    switch (error) {
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
        case ERROR_INVALID_PARAMETER:
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED:
            return true;
        default:
            return false;
    }
}

enum class Replaced {
    kDone,
    kFailed,
    // The old file is gone and the temporary one holds the only copy: it must stay.
    kOnlyTemporaryLeft,
};

// ReplaceFileW keeps the replaced file's attributes and access control list; a list it cannot
// carry over does not stop the save, as a POSIX save keeps what ownership it may.
Replaced Replace(const std::filesystem::path& target, const std::filesystem::path& temporary) {
    if (::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                       REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                       nullptr) != 0) {
        return Replaced::kDone;
    }
    const DWORD error = ::GetLastError();
    if (!ReplaceCannotBeUsed(error)) {
        return Replaced::kFailed;
    }
    if (::MoveFileExW(temporary.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
        return Replaced::kDone;
    }
    // Without a backup name, this answer means the old file was already removed.
    return error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ? Replaced::kOnlyTemporaryLeft
                                                     : Replaced::kFailed;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> bytes) {
    const SaveTarget target = CheckSaveTarget(path);
    if (target.refusal) {
        return target.refusal;
    }
    auto [file, temporary] = CreateTemporary(target.path);
    if (!file.valid()) {
        return PathErrorText(temporary, ::GetLastError());
    }
    // An init-capture: clang 14 cannot capture a structured binding by its name.
    const auto fail = [&made = temporary, &open = file]() {
        const DWORD error = ::GetLastError();
        open.reset();
        ::DeleteFileW(made.c_str());
        return std::optional<std::string>{WindowsErrorText(error)};
    };
    if (!WriteAll(file.get(), bytes) || ::FlushFileBuffers(file.get()) == 0 || !file.reset()) {
        return fail();
    }
    if (!target.exists) {
        return ::MoveFileExW(temporary.c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH) != 0
                   ? std::nullopt
                   : fail();
    }
    switch (Replace(target.path, temporary)) {
        case Replaced::kDone:
            return std::nullopt;
        case Replaced::kFailed:
            return fail();
        case Replaced::kOnlyTemporaryLeft:
            return WindowsErrorText(::GetLastError()) + "; the new content is kept in " +
                   Utf8FromWide(temporary.native());
    }
    return fail();
}

std::optional<std::string> SaveRefusal(const std::filesystem::path& path) {
    const SaveTarget target = CheckSaveTarget(path);
    if (target.refusal) {
        return target.refusal;
    }
    return CannotMakeFilesIn(FolderOf(target.path));
}

}  // namespace talverk::sys
