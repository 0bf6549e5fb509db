#include "cli/held_signals.hpp"

#include <cstddef>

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
    struct sigaction noting {};
    noting.sa_handler = NoteSignal;
    sigemptyset(&noting.sa_mask);
    noting.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kHeld.size(); ++i) {
        sigaction(kHeld[i], nullptr, &former_[i]);
        if (former_[i].sa_handler != SIG_IGN) {
            sigaction(kHeld[i], &noting, nullptr);
        }
    }
}

HeldSignals::~HeldSignals() {
    for (std::size_t i = 0; i < kHeld.size(); ++i) {
        sigaction(kHeld[i], &former_[i], nullptr);
    }
    if (gStopAsked != 0) {
        std::raise(SIGTSTP);
    }
}

int HeldSignals::caught() const {
    return gCaught;
}

}  // namespace talverk::cli
