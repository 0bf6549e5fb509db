/*
 * Answers questions about paths from what the system reports of them, without making or opening
 * anything.
 */
#include "sys/path_checks.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "sys/error_text.hpp"

namespace talverk::sys {

bool SameExistingFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    // An inode number is unique only within its device, so both must match. stat follows symbolic
    // links, and a failure on either path counts as not the same.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<std::string> CannotMakeFilesIn(const std::filesystem::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return ErrorText(errno);
    }
    // A regular file with write and execute rights would pass the access check below.
    if (!S_ISDIR(status.st_mode)) {
        return ErrorText(ENOTDIR);
    }
    // Judged with the rights the file would be made with.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return ErrorText(errno);
    }
    return std::nullopt;
}

}  // namespace talverk::sys
