/*
 * Builds CSV records and appends them to a log file. Open decides by the file's size whether to
 * write the header or to complete the last line, and hands out a log only once that worked; append
 * then sends each record through write.
 */
#include "cli/csv_log.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include "sys/descriptor_calls.hpp"
#include "sys/fd_io.hpp"
#include "sys/regular_file.hpp"

namespace talverk::cli {
namespace {

std::string CsvField(std::string_view text) {
    // Plain fields pass unchanged; a"b becomes "a""b".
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
    sys::OpenedFile file = sys::OpenToAppend(path);
    if (!file.fd.valid()) {
        error = std::move(file.error);
        return std::nullopt;
    }
    CsvLog log(std::move(file.fd));
    // Only a file of at least one byte reaches endLastLine, which keeps its size - 1 from wrapping
    // around.
    if (!(file.size == 0 ? log.append(header, error) : log.endLastLine(file.size, error))) {
        return std::nullopt;
    }
    return log;
}

bool CsvLog::endLastLine(std::uintmax_t size, std::string& error) {
    // Else the first new record would go into that line.
    char last = '\n';
    // Only a negative result is an error; if no byte is read, last stays a line feed and nothing
    // is added.
    if (sys::ReadAt(fd_.get(), &last, 1, size - 1) < 0) {
        error = std::strerror(errno);
        return false;
    }
    // A final CR needs just the LF to make CRLF; other characters get both.
    return last == '\n' || write(last == '\r' ? "\n" : "\r\n", error);
}

bool CsvLog::append(std::span<const std::string> fields, std::string& error) {
    return write(CsvRecord(fields), error);
}

bool CsvLog::write(std::string_view bytes, std::string& error) {
    if (!sys::WriteFully(fd_.get(), bytes)) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace talverk::cli
