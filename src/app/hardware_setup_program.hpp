#pragma once

#include "app/setup_program.hpp"

namespace talverk::app {

// The window on this PC's keyboard controller, through the port helper, under the lock that
// talverk-cli read and write take as well.
SetupProgram HardwareSetupProgram();

}  // namespace talverk::app
