#pragma once

#include "link/port_access.hpp"

namespace talverk::link {

// The shutdown's hand-back of the PC keyboard: opens the driver (normally still open from start-up)
// and, when it opens, resets the keyboard with the controller taken from the operating system for
// that time. False when the driver cannot be opened or the controller cannot be taken, each with
// "Program error." in the Status panel; then nothing is sent.
bool RestorePcKeyboard(PortAccess& ports);

}  // namespace talverk::link
