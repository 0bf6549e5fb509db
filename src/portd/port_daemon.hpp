#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace talverk::portd {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;

// talverk-portd: serves one client on `in` and `out` until the client goes away (end of input, or
// SIGTERM), then runs the rest of the transfer if the client left the keyboard taken. It leaves
// the client's session first, so signals meant for the client's process group pass it by. Without
// arguments it reaches this PC's controller. "--simulated" puts a simulated controller with a
// reader behind it instead, which needs no privilege, and after a hand-back prints the simulated
// wire on `err`.
// Nothing else is accepted: the helper runs as root with arguments that whoever started it chose,
// so it takes no path and no port from anyone.
int RunPortDaemon(const std::vector<std::string>& args, int in, int out, std::ostream& err);

}  // namespace talverk::portd
