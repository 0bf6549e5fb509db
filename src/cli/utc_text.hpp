#pragma once

#include <chrono>
#include <string>

namespace talverk::cli {

// `time` in UTC as strftime writes it with `format`, up to 31 characters. Works from the calendar
// alone, without gmtime_r, which not every platform has.
std::string UtcText(std::chrono::system_clock::time_point time, const char* format);

}  // namespace talverk::cli
