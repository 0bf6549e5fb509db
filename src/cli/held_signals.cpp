#include "cli/held_signals.hpp"

#include <atomic>
#include <csignal>

#include "sys/held_signal_numbers.hpp"

namespace talverk::cli {
namespace {

// Set from a signal handler, or from the thread Windows runs a console event's handler on.
std::atomic<int> gCaught = 0;
std::atomic<bool> gStopAsked = false;

void NoteSignal(int signal) {
    if (signal == sys::StopSignal()) {
        gStopAsked = true;
    } else {
        gCaught = signal;
    }
}

}  // namespace

HeldSignals::HeldSignals() {
    gCaught = 0;
    gStopAsked = false;
    handlers_.emplace(sys::HeldSignalNumbers(), NoteSignal);
}

HeldSignals::~HeldSignals() {
    handlers_.reset();
    if (gStopAsked) {
        std::raise(sys::StopSignal());
    }
}

int HeldSignals::caught() const {
    return gCaught;
}

}  // namespace talverk::cli
