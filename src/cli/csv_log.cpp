#include "cli/csv_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "sys/fd_io.hpp"

namespace talverk::cli {
namespace {

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

}  // namespace

std::string CsvRecord(std::span<const std::string> fields) {
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        record += (i == 0 ? "" : ",") + CsvField(fields[i]);
    }
    return record + "\r\n";
}

std::optional<CsvLog> CsvLog::Open(const std::filesystem::path& path,
                                   std::span<const std::string> header, std::string& error) {
    // Non-blocking, so that a FIFO without a reader cannot hold the command up before it is
    // refused.
    sys::UniqueFd fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    CsvLog log(std::move(fd));
    if (status.st_size == 0 && !log.append(header, error)) {
        return std::nullopt;
    }
    return log;
}

bool CsvLog::append(std::span<const std::string> fields, std::string& error) {
    if (!sys::WriteFully(fd_.get(), CsvRecord(fields))) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace talverk::cli
