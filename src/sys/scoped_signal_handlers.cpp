/*
 * Installs one handler for a set of signals and, when the object ends, puts back the handling
 * recorded for each.
 */
#include "sys/scoped_signal_handlers.hpp"

namespace talverk::sys {

ScopedSignalHandlers::ScopedSignalHandlers(std::span<const int> numbers, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : numbers) {
        struct sigaction former {};
        sigaction(signal, nullptr, &former);
        former_.emplace_back(signal, former);
        // Up to here the handling was only queried, so a signal found ignored is never caught, not
        // even for a moment.
        if (former.sa_handler != SIG_IGN) {
            sigaction(signal, &action, nullptr);
        }
    }
}

ScopedSignalHandlers::~ScopedSignalHandlers() {
    for (const auto& [signal, former] : former_) {
        sigaction(signal, &former, nullptr);
    }
}

}  // namespace talverk::sys
