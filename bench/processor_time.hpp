#pragma once

#include <sys/resource.h>

#include <chrono>

namespace talverk::bench {

// User and system time of this process (RUSAGE_SELF) or of its reaped children so far.
inline std::chrono::microseconds ProcessorTime(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    const auto time = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return time(usage.ru_utime) + time(usage.ru_stime);
}

}  // namespace talverk::bench
