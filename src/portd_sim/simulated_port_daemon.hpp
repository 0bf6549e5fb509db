#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace talverk::portd {

// talverk-portd-sim: talverk-portd's service over a simulated controller with a reader behind it,
// holding the factory settings. It needs no privilege and is never installed; after a hand-back
// it prints the simulated wire on `err`. It takes no arguments.
int RunSimulatedPortDaemon(const std::vector<std::string>& args, int in, int out,
                           std::ostream& err);

}  // namespace talverk::portd
