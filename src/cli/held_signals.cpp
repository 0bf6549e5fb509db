#include "cli/held_signals.hpp"

#include <array>
#include <csignal>

namespace talverk::cli {
namespace {

constexpr std::array<int, 5> kHeld = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

volatile std::sig_atomic_t gCaught = 0;
volatile std::sig_atomic_t gStopAsked = 0;

void NoteSignal(int signal) {
    if (signal == SIGTSTP) {
        gStopAsked = 1;
    } else {
        gCaught = signal;
    }
}

}  // namespace

HeldSignals::HeldSignals() {
    gCaught = 0;
    gStopAsked = 0;
    handlers_.emplace(kHeld, NoteSignal);
}

HeldSignals::~HeldSignals() {
    handlers_.reset();
    if (gStopAsked != 0) {
        std::raise(SIGTSTP);
    }
}

int HeldSignals::caught() const {
    return gCaught;
}

}  // namespace talverk::cli
