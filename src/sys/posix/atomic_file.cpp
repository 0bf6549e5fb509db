#include "sys/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <system_error>
#include <tuple>
#include <utility>

#include "sys/error_text.hpp"
#include "sys/fd_io.hpp"
#include "sys/path_checks.hpp"
#include "sys/posix/atomic_file_calls.hpp"
#include "sys/posix/file_type.hpp"
#include "sys/temporary_name.hpp"
#include "sys/unique_fd.hpp"

namespace talverk::sys {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// Where a save lands, or why it must not.
struct SaveTarget {
    std::filesystem::path path;
    // Of the file it replaces, when there is one.
    std::optional<struct stat> existing;
    std::optional<std::string> refusal;
};

SaveTarget Refuse(std::string why) {
    return {{}, std::nullopt, std::move(why)};
}

// The kernel's rule for links in folders that everyone writes to, such as /tmp: only the link's
// owner or the folder's follows it, so a planted link cannot send a root save onto another file.
bool MayFollow(const std::filesystem::path& link, const struct stat& linkStatus) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) {
        return false;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

// Only a regular file is ever replaced. Saving through a symbolic link replaces the file it
// points to and keeps the link, as a user who made the link expects. Links are followed one at a
// time, so that the kernel still judges every folder on the way when the file is made.
SaveTarget FindSaveTarget(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return {path, std::nullopt, std::nullopt};
        }
        return Refuse(ErrorText(errno));
    }
    std::filesystem::path target = path;
    for (int links = 0; S_ISLNK(status.st_mode); ++links) {
        if (links == kMaxLinks) {
            return Refuse(ErrorText(ELOOP));
        }
        if (!MayFollow(target, status)) {
            return Refuse("another user's symbolic link in a shared folder");
        }
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            return Refuse(error.message());
        }
        target = next.is_absolute() ? next : FolderOf(target) / next;
        if (::lstat(target.c_str(), &status) != 0) {
            return Refuse(errno == ENOENT ? std::string("a dangling symbolic link")
                                          : ErrorText(errno));
        }
    }
    if (auto why = NotARegularFile(status.st_mode)) {
        return Refuse(std::move(*why));
    }
    return {target, status, std::nullopt};
}

// The target, or every refusal that is known before a byte is written.
SaveTarget CheckSaveTarget(const std::filesystem::path& path) {
    SaveTarget target = FindSaveTarget(path);
    // The rename would replace a file the user protected against writing.
    if (!target.refusal && target.existing && ::access(target.path.c_str(), W_OK) != 0) {
        return Refuse(ErrorText(errno));
    }
    return target;
}

// Root gives a replaced file back to its owner; anyone else keeps at least its group where they
// belong to it. Where neither is allowed, the file becomes the saver's, as a new one would.
void KeepOwnership(int fd, const struct stat& old, const OwnerAndModeCalls& calls) {
    if (calls.changeOwner(fd, old.st_uid, old.st_gid) != 0) {
        std::ignore = calls.changeOwner(fd, static_cast<uid_t>(-1), old.st_gid);
    }
}

// File systems without modes refuse to set one: FAT mounted for another user (EPERM), FAT and
// others through FUSE, some network shares. The file then has the mode they give every file.
bool ModesRefused(int error) {
    return error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}

// Before the mode: a change of owner clears the set-ID bits. 0, or the error that ends the save.
int KeepOwnerAndMode(int fd, const struct stat& old, const OwnerAndModeCalls& calls) {
    KeepOwnership(fd, old, calls);
    if (calls.changeMode(fd, old.st_mode & 07777) == 0) {
        return 0;
    }
    const int error = errno;
    return ModesRefused(error) ? 0 : error;
}

// Created with O_EXCL and mode 0666 so that the umask gives a new file its usual permissions.
std::pair<UniqueFd, std::filesystem::path> CreateTemporary(const std::filesystem::path& target) {
    constexpr int kAttempts = 16;
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path name = TemporaryName(target);
        UniqueFd fd{::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
        if (fd.valid() || errno != EEXIST || attempt + 1 == kAttempts) {
            return {std::move(fd), std::move(name)};
        }
    }
}

// The rename is durable only once the folder's entry is on disk; the file is already complete,
// so a failure here is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    const UniqueFd fd{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fd.valid()) {
        ::fsync(fd.get());
    }
}

}  // namespace

OwnerAndModeCalls SystemOwnerAndModeCalls() {
    return {.changeOwner = ::fchown, .changeMode = ::fchmod};
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> bytes) {
    return WriteFileAtomically(path, bytes, SystemOwnerAndModeCalls());
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> bytes,
                                               const OwnerAndModeCalls& calls) {
    const SaveTarget target = CheckSaveTarget(path);
    if (target.refusal) {
        return target.refusal;
    }
    auto [fd, temporary] = CreateTemporary(target.path);
    if (!fd.valid()) {
        return ErrorText(errno);
    }
    // An init-capture: clang 14 cannot capture a structured binding by its name.
    const auto fail = [&made = temporary](int error) {
        ::unlink(made.c_str());
        return std::optional<std::string>{ErrorText(error)};
    };

    if (target.existing) {
        if (const int error = KeepOwnerAndMode(fd.get(), *target.existing, calls); error != 0) {
            return fail(error);
        }
    }
    if (!WriteFully(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.reset()) {
        return fail(errno);
    }
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) {
        return fail(errno);
    }
    SyncFolder(FolderOf(temporary));
    return std::nullopt;
}

std::optional<std::string> SaveRefusal(const std::filesystem::path& path) {
    const SaveTarget target = CheckSaveTarget(path);
    if (target.refusal) {
        return target.refusal;
    }
    return CannotMakeFilesIn(FolderOf(target.path));
}

}  // namespace talverk::sys
