#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sys/unique_fd.hpp"

namespace talverk::cli {

// One CSV record of RFC 4180, CRLF included: a field holding a comma, a quote, CR or LF is quoted,
// its quotes doubled.
std::string CsvRecord(std::span<const std::string> fields);

// A CSV file that only grows, a whole record per write, so that a crash loses no finished record
// and cuts none in half.
class CsvLog {
  public:
    // Opens `path` for appending, made when missing; a new or empty file gets `header` first, and
    // a last line without its end gets one. Empty with the reason in `error` when it cannot.
    static std::optional<CsvLog> Open(const std::filesystem::path& path,
                                      std::span<const std::string> header, std::string& error);

    // False with the reason in `error`.
    bool append(std::span<const std::string> fields, std::string& error);

  private:
    explicit CsvLog(sys::UniqueFd fd) : fd_(std::move(fd)) {}

    // Ends the last line of a log of `size` bytes, if it has no line end yet.
    bool endLastLine(std::uintmax_t size, std::string& error);
    bool write(std::string_view bytes, std::string& error);

    sys::UniqueFd fd_;
};

}  // namespace talverk::cli
