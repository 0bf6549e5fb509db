#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "portd/serve_client.hpp"

namespace talverk::portd {

// talverk-portd: serves one client on `in` and `out` on this PC's controller until the client goes
// away (end of input, or SIGTERM), then runs the rest of the transfer if the client left the
// keyboard taken. It leaves the client's session first, so signals meant for the client's process
// group pass it by.
// It takes no arguments: the helper runs as root with arguments that whoever started it chose, so
// it takes no path and no port from anyone.
int RunPortDaemon(const std::vector<std::string>& args, int in, int out, std::ostream& err);

}  // namespace talverk::portd
