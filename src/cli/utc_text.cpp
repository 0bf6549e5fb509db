/*
 * Splits a system-clock time into UTC calendar and clock fields with chrono and lets strftime word
 * them.
 */
#include "cli/utc_text.hpp"

#include <array>
#include <ctime>

namespace talverk::cli {

std::string UtcText(std::chrono::system_clock::time_point time, const char* format) {
    using namespace std::chrono;
    // floor rounds toward the past, so a time before 1970 still lands in its own day and the clock
    // part below is never negative.
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(floor<seconds>(time - day));
    std::tm utc{};
    utc.tm_year = static_cast<int>(date.year()) - 1900;
    utc.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    utc.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    utc.tm_hour = static_cast<int>(clock.hours().count());
    utc.tm_min = static_cast<int>(clock.minutes().count());
    utc.tm_sec = static_cast<int>(clock.seconds().count());
    utc.tm_wday = static_cast<int>(weekday(day).c_encoding());
    utc.tm_yday = static_cast<int>((day - sys_days(date.year() / January / 1)).count());
    std::array<char, 32> text{};
    // strftime returns 0 when the text and its terminator do not fit the buffer, which gives an
    // empty string here.
    return {text.data(), std::strftime(text.data(), text.size(), format, &utc)};
}

}  // namespace talverk::cli
