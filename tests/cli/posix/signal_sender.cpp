/*
 * Raises the signal in place, so its handler has run before counting.
 */
#include "signal_sender.hpp"

#include <csignal>

namespace talverk::cli {

SignalSender::~SignalSender() = default;

void SignalSender::send(int signal) {
    std::raise(signal);
    ++returned_;
}

}  // namespace talverk::cli
