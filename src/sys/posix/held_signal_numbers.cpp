/*
 * Names the POSIX signals to hold.
 */
#include "sys/held_signal_numbers.hpp"

#include <array>
#include <csignal>

namespace talverk::sys {

std::span<const int> HeldSignalNumbers() {
    // Static, because the returned span points into it after the call.
    static constexpr std::array<int, 5> kHeld = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
    return kHeld;
}

int StopSignal() {
    return SIGTSTP;
}

}  // namespace talverk::sys
