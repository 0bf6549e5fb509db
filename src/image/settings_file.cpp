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

// Saving through a symbolic link updates the file it points to and keeps the link.
std::filesystem::path ResolveLink(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        std::filesystem::path target = std::filesystem::canonical(path, error);
        if (!error) {
            return target;
        }
    }
    return path;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path{"."};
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
    if (S_ISDIR(status.st_mode)) {
        return CannotOpen(Reason(EISDIR));
    }
    if (!S_ISREG(status.st_mode)) {
        return CannotOpen("not a regular file");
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
    const std::filesystem::path target = ResolveLink(path);
    // The rename would replace a file the user protected against writing.
    if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT) {
        return Reason(errno);
    }
    auto [fd, temporary] = CreateTemporary(target);
    if (!fd.valid()) {
        return Reason(errno);
    }
    // An init-capture: clang 14 cannot capture a structured binding by its name.
    const auto fail = [&made = temporary](int error) {
        ::unlink(made.c_str());
        return std::optional<std::string>{Reason(error)};
    };

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
        return fail(errno);
    }
    if (!WriteFully(fd.get(), std::span(image).first<kImageSize>()) || ::fsync(fd.get()) != 0 ||
        !fd.reset()) {
        return fail(errno);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    SyncFolder(FolderOf(temporary));
    return std::nullopt;
}

}  // namespace talverk::image
