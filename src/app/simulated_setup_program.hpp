#pragma once

#include "app/setup_program.hpp"

namespace talverk::app {

// The window on a simulated reader that starts with the factory settings, under its own lock.
SetupProgram SimulatedSetupProgram();

}  // namespace talverk::app
