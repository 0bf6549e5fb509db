/*
 * Checks UtcText against fixed instants, with strftime-like formats that cover date, time, weekday
 * and day of the year.
 */
#include "cli/utc_text.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace talverk::cli {
namespace {

using namespace std::chrono;

TEST(UtcText, WritesTheCalendarOfTheInstant) {
    struct Row {
        sys_seconds time;
        const char* text;
    };
    // Leap day is day 31 + 29 = 60, written 060. The last row lies one second before the epoch, so
    // its count is negative and has to be rounded towards the earlier day.
    const Row rows[] = {
        {sys_days(1970y / January / 1), "1970-01-01T00:00:00Z Thu 001"},
        {sys_days(2024y / February / 29) + 23h + 59min + 59s, "2024-02-29T23:59:59Z Thu 060"},
        {sys_days(2026y / December / 15) + 17h + 49min + 44s, "2026-12-15T17:49:44Z Tue 349"},
        {sys_days(2026y / December / 31) + 12h, "2026-12-31T12:00:00Z Thu 365"},
        {sys_days(1969y / December / 31) + 23h + 59min + 59s, "1969-12-31T23:59:59Z Wed 365"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(UtcText(row.time, "%Y-%m-%dT%H:%M:%SZ %a %j"), row.text);
    }
    EXPECT_EQ(UtcText(sys_days(2026y / December / 15) + 1500ms, "%Y%m%dT%H%M%SZ"),
              "20261215T000001Z")
        << "a part of a second is dropped";
}

}  // namespace
}  // namespace talverk::cli
