/*
 * Opens files for reading or appending and turns away whatever is not a regular file. Both ways in
 * go through Open, which gives back either a descriptor with the file's size or the reason in
 * words.
 */
#include "sys/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "sys/error_text.hpp"
#include "sys/posix/file_type.hpp"

namespace talverk::sys {

namespace {

OpenedFile Failed(std::string why) {
    return {UniqueFd{}, 0, std::move(why)};
}

// O_NONBLOCK keeps a FIFO from holding up the open; it is refused right after.
OpenedFile Open(const std::filesystem::path& path, int flags) {
    // The 0666 counts only when O_CREAT makes the file, and the umask narrows it.
    UniqueFd fd{::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666)};
    if (!fd.valid()) {
        return Failed(ErrorText(errno));
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so the file judged is the one opened even if the
    // path changes meanwhile.
    if (::fstat(fd.get(), &status) != 0) {
        return Failed(ErrorText(errno));
    }
    if (auto why = NotARegularFile(status.st_mode)) {
        return Failed(std::move(*why));
    }
    return {std::move(fd), static_cast<std::uintmax_t>(status.st_size), {}};
}

}  // namespace

std::optional<std::string> NotARegularFile(mode_t mode) {
    if (S_ISDIR(mode)) {
        return ErrorText(EISDIR);
    }
    if (!S_ISREG(mode)) {
        return "not a regular file";
    }
    return std::nullopt;
}

OpenedFile OpenToRead(const std::filesystem::path& path) {
    return Open(path, O_RDONLY);
}

OpenedFile OpenToAppend(const std::filesystem::path& path) {
    return Open(path, O_RDWR | O_CREAT | O_APPEND);
}

}  // namespace talverk::sys
