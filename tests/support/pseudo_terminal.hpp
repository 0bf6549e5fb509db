#pragma once

#include <fcntl.h>
#include <stdlib.h>

#include "sys/unique_fd.hpp"

namespace talverk::testing_support {

// A pseudo-terminal, standing for a technician's: what is written to `keyboard` arrives as typed
// on `terminal`, and what the terminal echoes can be read back there. Neither is valid when the
// system gave none. POSIX only.
struct PseudoTerminal {
    sys::UniqueFd keyboard;
    sys::UniqueFd terminal;
};

inline PseudoTerminal OpenPseudoTerminal() {
    PseudoTerminal pair{sys::UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY)), {}};
    if (pair.keyboard.valid() && ::grantpt(pair.keyboard.get()) == 0 &&
        ::unlockpt(pair.keyboard.get()) == 0) {
        pair.terminal = sys::UniqueFd(::open(::ptsname(pair.keyboard.get()), O_RDWR | O_NOCTTY));
    }
    return pair;
}

}  // namespace talverk::testing_support
