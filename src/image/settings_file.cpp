#include "image/settings_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <random>
#include <span>
#include <system_error>
#include <tuple>
#include <utility>

namespace talverk::image {

namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

class UniqueFd {
  public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Reports the close's own failure, which for a written file may be the first sign of a lost
    // write.
    bool reset() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Reads until `buffer` is full or the file ends; the count read, or -1 with errno set.
ssize_t ReadFully(int fd, std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Why a file of this type is no settings file; empty for a regular file.
std::optional<std::string> NotARegularFile(mode_t mode) {
    if (S_ISDIR(mode)) {
        return Reason(EISDIR);
    }
    if (!S_ISREG(mode)) {
        return "not a regular file";
    }
    return std::nullopt;
}

SettingsFileRead CannotOpen(std::string error) {
    SettingsFileRead read;
    read.error = std::move(error);
    return read;
}

SettingsFileRead WrongLength(std::uintmax_t length) {
    SettingsFileRead read;
    read.outcome = length > kImageSize ? ReadOutcome::kTooLong : ReadOutcome::kTooShort;
    read.length = length;
    return read;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path{"."};
}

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
        return Refuse(Reason(errno));
    }
    std::filesystem::path target = path;
    for (int links = 0; S_ISLNK(status.st_mode); ++links) {
        if (links == kMaxLinks) {
            return Refuse(Reason(ELOOP));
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
                                          : Reason(errno));
        }
    }
    if (auto why = NotARegularFile(status.st_mode)) {
        return Refuse(std::move(*why));
    }
    return {target, status, std::nullopt};
}

// Root gives a replaced file back to its owner; anyone else keeps at least its group where they
// belong to it. Where neither is allowed, the file becomes the saver's, as a new one would.
void KeepOwnership(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        std::ignore = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
}

// A name nobody else uses, hidden, in the target's folder so that the rename stays atomic.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    thread_local std::mt19937 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<std::size_t> digit(0, sizeof kDigits - 2);
    // Room for the dot and the suffix within the usual 255-byte limit of a name.
    constexpr std::size_t kMaxStem = 240;
    std::string name = "." + target.filename().string().substr(0, kMaxStem) + ".";
    for (int i = 0; i < 8; ++i) {
        name += kDigits[digit(generator)];
    }
    return FolderOf(target) / name;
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

SettingsFileRead ReadSettingsFile(const std::filesystem::path& path) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below anyway.
    const UniqueFd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (!fd.valid()) {
        return CannotOpen(Reason(errno));
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        return CannotOpen(Reason(errno));
    }
    if (auto why = NotARegularFile(status.st_mode)) {
        return CannotOpen(std::move(*why));
    }
    if (static_cast<std::uintmax_t>(status.st_size) != kImageSize) {
        return WrongLength(static_cast<std::uintmax_t>(status.st_size));
    }

    // One byte more than an image tells a file that changed since fstat.
    std::array<std::uint8_t, kImageSize + 1> buffer{};
    const ssize_t count = ReadFully(fd.get(), buffer);
    if (count < 0) {
        return CannotOpen(Reason(errno));
    }
    if (static_cast<std::size_t>(count) != kImageSize) {
        return WrongLength(static_cast<std::uintmax_t>(count));
    }
    SettingsFileRead read;
    read.outcome = ReadOutcome::kOk;
    read.length = kImageSize;
    std::copy_n(buffer.begin(), kImageSize, read.bytes.begin());
    return read;
}

bool ApplySettingsFile(const SettingsFileRead& read, ConfigImage& image) {
    if (read.outcome != ReadOutcome::kOk) {
        return false;
    }
    std::copy(read.bytes.begin(), read.bytes.end(), image.begin());
    return true;
}

std::optional<std::string> WriteSettingsFile(const std::filesystem::path& path,
                                             const ConfigImage& image) {
    const SaveTarget target = FindSaveTarget(path);
    if (target.refusal) {
        return target.refusal;
    }
    // The rename would replace a file the user protected against writing.
    if (target.existing && ::access(target.path.c_str(), W_OK) != 0) {
        return Reason(errno);
    }
    auto [fd, temporary] = CreateTemporary(target.path);
    if (!fd.valid()) {
        return Reason(errno);
    }
    // An init-capture: clang 14 cannot capture a structured binding by its name.
    const auto fail = [&made = temporary](int error) {
        ::unlink(made.c_str());
        return std::optional<std::string>{Reason(error)};
    };

    if (target.existing) {
        // Before the mode: a change of owner clears the set-ID bits.
        KeepOwnership(fd.get(), *target.existing);
        if (::fchmod(fd.get(), target.existing->st_mode & 07777) != 0) {
            return fail(errno);
        }
    }
    if (!WriteFully(fd.get(), std::span(image).first<kImageSize>()) || ::fsync(fd.get()) != 0 ||
        !fd.reset()) {
        return fail(errno);
    }
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) {
        return fail(errno);
    }
    SyncFolder(FolderOf(temporary));
    return std::nullopt;
}

}  // namespace talverk::image
