/*
 * Installs one handler for several signals and puts the former actions back on destruction.
 */
#include "sys/scoped_signal_handlers.hpp"

#include <csignal>
#include <utility>
#include <vector>

namespace talverk::sys {

struct ScopedSignalHandlers::Former {
    std::vector<std::pair<int, struct sigaction>> actions;
};

ScopedSignalHandlers::ScopedSignalHandlers(std::span<const int> numbers, void (*handler)(int))
    : former_(std::make_unique<Former>()) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Lets an interrupted read or write carry on after the handler; ppoll still returns EINTR, as
    // InterruptibleInput needs.
    action.sa_flags = SA_RESTART;
    for (const int signal : numbers) {
        struct sigaction former {};
        sigaction(signal, nullptr, &former);
        former_->actions.emplace_back(signal, former);
        // A signal ignored from the start, such as SIGHUP under nohup, stays ignored.
        if (former.sa_handler != SIG_IGN) {
            sigaction(signal, &action, nullptr);
        }
    }
}

ScopedSignalHandlers::~ScopedSignalHandlers() {
    for (const auto& [signal, former] : former_->actions) {
        sigaction(signal, &former, nullptr);
    }
}

}  // namespace talverk::sys
