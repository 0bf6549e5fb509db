#include "sys/held_signal_numbers.hpp"

#include <array>
#include <csignal>

namespace talverk::sys {

// What the console events come as; Windows has no job control.
std::span<const int> HeldSignalNumbers() {
    static constexpr std::array<int, 3> kHeld = {SIGINT, SIGTERM, SIGBREAK};
    return kHeld;
}

int StopSignal() {
    return 0;
}

}  // namespace talverk::sys
